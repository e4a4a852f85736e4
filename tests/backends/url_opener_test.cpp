// The URL opener of a window build: the desktop's handler started without a
// shell, with the address as its one argument, and waited for.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "backends/desktop/SpawnUrlOpener.h"
#include "engine/Application.h"

namespace tf::test {
namespace {

namespace fs = std::filesystem;

class SpawnedHandler : public ::testing::Test {
 protected:
  SpawnedHandler() {
    dir = fs::temp_directory_path() / ("tilefall-opener-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    handler = (dir / "handler").string();
    // Adds a line with its argument count and first argument, and what it
    // read on its standard input.
    std::ofstream(handler) << "#!/bin/sh\nprintf '%s %s\\n' \"$#\" \"$1\" >> '" << (dir / "args.txt").string()
                           << "'\ncat >> '" << (dir / "stdin.txt").string() << "'\n";
    ::chmod(handler.c_str(), 0755);
  }
  ~SpawnedHandler() override { fs::remove_all(dir); }
  std::string Read(const char* name) {
    std::ifstream in(dir / name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path dir;
  std::string handler;
};

TEST_F(SpawnedHandler, GetsTheAddressAsItsOneArgumentUntouchedByAShellAndIsReaped) {
  const std::string url = "https://tilefall.example/a b?x=1&y=$(touch " + (dir / "ran").string() + ");`id`|cat";
  SpawnUrlOpener opener(handler);
  opener.Open(url);
  ASSERT_TRUE(opener.WaitForHandlers(std::chrono::seconds(20)));  // ended and reaped
  EXPECT_EQ(Read("args.txt"), "1 " + url + "\n");
  EXPECT_FALSE(fs::exists(dir / "ran"));
  EXPECT_EQ(Read("stdin.txt"), "");  // not the game's standard input
  // Two at once: the game waits for neither, and both are reaped.
  opener.Open("https://tilefall.example/one");
  opener.Open("https://tilefall.example/two");
  ASSERT_TRUE(opener.WaitForHandlers(std::chrono::seconds(20)));
  const std::string lines = Read("args.txt");
  EXPECT_NE(lines.find("1 https://tilefall.example/one\n"), std::string::npos) << lines;
  EXPECT_NE(lines.find("1 https://tilefall.example/two\n"), std::string::npos) << lines;
}

TEST_F(SpawnedHandler, AMissingHandlerIsReportedAndLeavesNothingRunning) {
  SpawnUrlOpener opener((dir / "no-such-handler").string());
  ::testing::internal::CaptureStderr();
  opener.Open("https://tilefall.example/");
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("cannot open https://tilefall.example/"), std::string::npos) << err;
  EXPECT_TRUE(opener.WaitForHandlers(std::chrono::milliseconds(0)));
}

}  // namespace
}  // namespace tf::test
