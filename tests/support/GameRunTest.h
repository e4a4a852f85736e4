// A test that runs the game's command line in this process, in a scratch
// folder of its own (named after the test, removed after it), and reads
// back the exit status and what the game printed.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "engine/Application.h"

namespace tf::test {

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

class GameRunTest : public ::testing::Test {
 protected:
  explicit GameRunTest(const char* prefix)
      : dir(std::filesystem::temp_directory_path() /
            (prefix + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    std::filesystem::create_directories(dir);
  }
  ~GameRunTest() override {
    std::filesystem::remove_all(dir);
    Application::SetPlatform(RuntimePlatform::LinuxPlayer);
  }
  static Outcome RunGame(const std::vector<std::string>& args) {
    tf::StringOut out, err;
    const int status = app::RunTilefall(args, out, err);
    return {status, out.str(), err.str()};
  }

  std::filesystem::path dir;
};

}  // namespace tf::test
