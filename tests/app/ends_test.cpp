// What a caller reading a headless run gets: the run ends when its script
// does, the bot playing or not, and standard output holds only what the game
// prints, not the set-up's progress.
#include <gmock/gmock.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/UnderNode.h"
namespace tf::test {
namespace {

namespace fs = std::filesystem;

class Ends : public ::testing::Test {
 protected:
  Ends() {
    dir = fs::temp_directory_path() / ("tilefall-ends-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  ~Ends() override { fs::remove_all(dir); }
  std::string Path(const std::string& name) const { return (dir / name).string(); }
  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name));
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Runs a shell command line; its exit status.
  static int Shell(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir;
};

TEST_F(Ends, AHeadlessScriptThatLeavesTheBotPlayingEndsWithTheScript) {
  TF_SKIP_UNDER_NODE("it starts the game as another process");
  std::ofstream(Path("script.txt")) << "wait 3.5\nautoplay on\nwait 2\n";
  // A game that went on for ever is stopped after a minute.
  const int status =
      Shell("timeout 60 " + std::string(TILEFALL_BIN_PATH) + " --headless --seed 3 --prefs " + Path("prefs.json") +
            " --script " + Path("script.txt") + " --report " + Path("report.json") + " 2>" + Path("err.txt"));
  ASSERT_EQ(status, 0) << Read("err.txt");
  const auto state = nlohmann::json::parse(Read("report.json"));
  EXPECT_EQ(state["frame"], 330);  // 3.5 s and 2 s at 60 frames a second
  EXPECT_EQ(state["runs"], 1);     // the bot had started a run
}

TEST_F(Ends, TheBotAloneInAHeadlessRunNeedsAnEnd) {
  TF_SKIP_UNDER_NODE("it starts the game as another process");
  const int status = Shell("timeout 60 " + std::string(TILEFALL_BIN_PATH) + " --headless --autoplay --prefs " +
                           Path("prefs.json") + " 2>" + Path("err.txt"));
  EXPECT_EQ(status, 2);
  EXPECT_THAT(Read("err.txt"),
              ::testing::StartsWith("tilefall: option --autoplay in a headless run needs --seconds, --frames or "
                                    "a script to end it\nusage: tilefall [OPTIONS]"));
}

TEST_F(Ends, TheSetUpWritesItsProgressToStandardErrorOnly) {
  TF_SKIP_UNDER_NODE("it starts the game as another process");
  // A new machine: nothing installed, the package lists to be refreshed.
  // Package tools that talk on standard output as apt does.
  fs::create_directories(dir / "bin");
  const auto tool = [this](const char* name, const std::string& body) {
    std::ofstream(dir / "bin" / name) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(dir / "bin" / name, fs::perms::owner_all);
  };
  tool("dpkg-query", "exit 1");
  tool("apt-cache", "exit 1");
  tool("apt-get", "echo \"Reading package lists... ($*)\"");
  tool("sudo", "\"$@\"");
  tool("id", "echo 1000");
  const fs::path source = fs::path(TILEFALL_FUZZ_CORPUS).parent_path().parent_path().parent_path();
  const int status = Shell("PATH=" + (dir / "bin").string() + ":/usr/bin:/bin bash " +
                           (source / "scripts" / "setup").string() + " >" + Path("out.txt") + " 2>" + Path("err.txt"));
  EXPECT_EQ(status, 0) << Read("err.txt");
  EXPECT_EQ(Read("out.txt"), "");
  EXPECT_THAT(Read("err.txt"), ::testing::HasSubstr("Reading package lists... (update -q)"));
  EXPECT_THAT(Read("err.txt"),
              ::testing::HasSubstr("Reading package lists... (install -y -q --no-install-recommends cmake"));
}

}  // namespace
}  // namespace tf::test
