// Every input the fuzzers kept, read again by the normal tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/Checks.h"

namespace tf::test {
namespace {

namespace fs = std::filesystem;

class FuzzCorpus : public ::testing::TestWithParam<fuzz::Target> {};

TEST_P(FuzzCorpus, EveryKeptInputIsReadSoundly) {
  const fs::path folder = fs::path(TILEFALL_FUZZ_CORPUS) / GetParam().name;
  // Asserted before the loop, since directory_iterator throws on a folder that does not exist.
  ASSERT_TRUE(fs::is_directory(folder)) << folder;
  int inputs = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    // Binary mode hands the check the exact bytes kept, line ends included.
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(GetParam().check(ss.str()), "") << entry.path();
    ++inputs;
  }
  // An empty folder would otherwise pass without one input being read.
  EXPECT_GT(inputs, 0);
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzCorpus, ::testing::ValuesIn(fuzz::Targets()),
                         [](const ::testing::TestParamInfo<fuzz::Target>& target) {
                           // Googletest accepts only letters, digits and underscores in these
                           // names, so a new target's name must keep to them.
                           return std::string(target.param.name);
                         });

}  // namespace
}  // namespace tf::test
