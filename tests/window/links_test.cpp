// The credits' links as a player clicks them: in a window the system's
// browser opens the address; a headless run only keeps it. The system's
// URL handler is replaced by one that writes down what it was given.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Runner.h"

namespace tf::test {
namespace {

namespace fs = std::filesystem;

// The credits from the menu, then its second link (the desktop address).
const char* kClickTheSecondLink = "wait 3.6\nclick 430 78\nwait 0.7\nclick 270 430\nwait 1\nquit\n";

class CreditsLinks : public ::testing::Test {
 protected:
  CreditsLinks() {
    dir = fs::temp_directory_path() / ("tilefall-links-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir / "bin");
    const std::string handler = (dir / "bin" / "xdg-open").string();
    std::ofstream(handler) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << (dir / "opened.txt").string() << "'\n";
    ::chmod(handler.c_str(), 0755);
    std::ofstream(dir / "script.txt") << kClickTheSecondLink;
  }
  ~CreditsLinks() override { fs::remove_all(dir); }
  std::string Opened() {
    std::ifstream in(dir / "opened.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string Args() const {
    return " --seed 3 --prefs " + (dir / "prefs.json").string() + " --script " + (dir / "script.txt").string();
  }

  fs::path dir;
};

TEST_F(CreditsLinks, OpenInTheSystemsBrowserFromAWindow) {
  const char* bin = std::getenv("TILEFALL_BIN");
  if (!bin) bin = TILEFALL_BIN_PATH;
  const std::string cmd = "PATH='" + (dir / "bin").string() +
                          "':\"$PATH\" ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0 " +
                          "xvfb-run -a -s '-screen 0 540x960x24' " + bin + " --size 540x960" + Args() + " > " +
                          (dir / "log.txt").string() + " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << std::ifstream(dir / "log.txt").rdbuf();
  EXPECT_EQ(Opened(), "https://tilefall.example/social/twitter\n");
}

TEST_F(CreditsLinks, AreOnlyKeptInAHeadlessRun) {
  const char* path = std::getenv("PATH");
  const std::string saved = path ? path : "";
  ::setenv("PATH", ((dir / "bin").string() + ":" + saved).c_str(), 1);
  tf::StringOut out, err;
  const int status = app::RunTilefall({"--headless", "--seed", "3", "--prefs", (dir / "prefs.json").string(),
                                       "--script", (dir / "script.txt").string()},
                                      out, err);
  ::setenv("PATH", saved.c_str(), 1);
  ASSERT_EQ(status, 0) << err.str();
  EXPECT_FALSE(fs::exists(dir / "opened.txt"));
}

}  // namespace
}  // namespace tf::test
