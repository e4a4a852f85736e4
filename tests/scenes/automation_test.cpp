// The game driven through its command line and script, as tools drive it.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/Runner.h"
#include "engine/PlayerPrefs.h"

namespace tf::test {
namespace {

namespace fs = std::filesystem;

// Runs the whole game inside the test process through its command-line entry, with a directory for
// each test so that stored progress does not pass from one test to another.
class Automation : public ::testing::Test {
 protected:
  Automation() {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // files.
    dir = fs::temp_directory_path() / ("tilefall-auto-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    // Only the path is set here. A test that needs earlier progress writes the file itself before
    // it calls Run.
    prefs = (dir / "prefs.json").string();
  }
  ~Automation() override { fs::remove_all(dir); }

  // Returns the exit status and, on request, the standard output. An empty script adds no --script
  // option, which leaves the run to the other arguments. Error output is kept in last_err for the
  // failure messages.
  int Run(std::vector<std::string> args, const std::string& script, std::string* out = nullptr) {
    if (!script.empty()) {
      // The temporary stream closes at the end of this statement, so the script is fully on disk
      // before the game opens it.
      std::ofstream(dir / "script.txt") << script;
      args.insert(args.end(), {"--script", (dir / "script.txt").string()});
    }
    args.insert(args.end(), {"--prefs", prefs});
    tf::StringOut o, e;
    const int status = app::RunTilefall(args, o, e);
    if (out) *out = o.str();
    last_err = e.str();
    return status;
  }
  PrefMap Stored() {
    std::ifstream in(prefs);
    std::stringstream ss;
    ss << in.rdbuf();
    // Text that cannot be parsed becomes an empty map, and a caller's at() then throws and fails
    // the test.
    return ParsePrefsText(ss.str()).value_or(PrefMap{});
  }

  fs::path dir;
  std::string prefs;
  std::string last_err;
};

TEST_F(Automation, APausedGameStoresItsProgressRecordExactly) {
  const std::string script =
      "wait 3.2\n"
      "call MenuController.StartGameButton Menu\n"
      "wait 0.1\n"
      "call MenuController.StartGameButton HowToPlay\n"
      "wait-until Alive 2\n"
      "pause\n"
      "quit\n";
  ASSERT_EQ(Run({"--headless", "--seed", "3"}, script), 0) << last_err;
  const PrefMap stored = Stored();
  // The record is compared as text, so the order of its keys and the lack of spaces count as well
  // as the values.
  EXPECT_EQ(std::get<std::string>(stored.at("GameData")),
            R"({"skinIndex":0,"maxScore":0,"lifeAmount":0,"jewelsAmount":[0,0]})");
  EXPECT_EQ(std::get<int>(stored.at("GameDataInitialized")), 1);
}

TEST_F(Automation, TheBotPlaysTheSameRunForTheSameSeed) {
  std::string first, second;
  ASSERT_EQ(Run({"--headless", "--autoplay", "--seed", "4", "--seconds", "40", "--report", "-"}, "", &first), 0);
  // The first run leaves its progress in this file. Without the removal the second run would start
  // from that state, and the same seed would no longer mean the same run.
  fs::remove(prefs);
  ASSERT_EQ(Run({"--headless", "--autoplay", "--seed", "4", "--seconds", "40", "--report", "-"}, "", &second), 0);
  EXPECT_EQ(first, second);
  // The report goes to standard output through "-", and parsing the whole text also shows that
  // nothing else was printed there.
  const auto state = nlohmann::json::parse(first);
  EXPECT_EQ(state["deaths"], 0);
  EXPECT_EQ(state["runs"], 1);
  EXPECT_GT(state["score"].get<int>(), 70);
  EXPECT_THAT(state["panels"], ::testing::Contains("InGame"));
  EXPECT_EQ(state["music"], "Game");
}

TEST_F(Automation, TheTouchBuildTakesScriptedTapsAndSwipes) {
  // The platform is chosen before the first wait, ahead of the menu. The tap must turn the player,
  // and each state command prints one JSON line, so the output holds the turn first and the jump
  // second.
  const std::string script =
      "platform Android\n"
      "wait 3.2\n"
      "call MenuController.StartGameButton Menu\n"
      "wait 0.1\n"
      "call MenuController.StartGameButton HowToPlay\n"
      "wait-until Alive 2\n"
      "tap\n"
      "wait 0.1\n"
      "state\n"
      "jump\n"
      "wait-until Jumping 1\n"
      "state\n";
  std::string out;
  ASSERT_EQ(Run({"--headless", "--seed", "5"}, script, &out), 0) << last_err;
  std::istringstream lines(out);
  std::string turned, jumping;
  std::getline(lines, turned);
  std::getline(lines, jumping);
  EXPECT_EQ(nlohmann::json::parse(turned)["direction"], "Left");
  EXPECT_EQ(nlohmann::json::parse(jumping)["playerState"], "Jumping");
}

TEST_F(Automation, AContinueThroughTheRestartPanelsOperations) {
  // The one life stored here is what pays for the continue. GameData is itself JSON kept as a
  // string, hence the escaped quotes inside it.
  std::ofstream(prefs)
      << R"({"GameDataInitialized":1,"GameData":"{\"skinIndex\":0,\"maxScore\":0,\"lifeAmount\":1,\"jewelsAmount\":[0,0]}"})";
  const std::string script =
      "wait 3.2\n"
      "call MenuController.StartGameButton Menu\n"
      "wait 0.1\n"
      "call MenuController.StartGameButton HowToPlay\n"
      "wait-until Dead 30\n"
      "call RestartController.ContinueQuestion\n"
      "call RestartController.Spend\n"
      "wait 0.1\n"
      "state\n";
  std::string out;
  ASSERT_EQ(Run({"--headless", "--seed", "6"}, script, &out), 0) << last_err;
  const auto state = nlohmann::json::parse(out);
  // Spending the only life leaves none, so no further continue is offered. The player is placed
  // back at x -6, facing Left, and waits instead of running on.
  EXPECT_EQ(state["lives"], 0);
  EXPECT_EQ(state["canContinue"], false);
  EXPECT_EQ(state["direction"], "Left");
  EXPECT_EQ(state["playerState"], "Waiting");
  EXPECT_EQ(state["position"][0], -6);
}

TEST_F(Automation, TheMouseAloneCanPlayThroughADeathAndAContinue) {
  std::ofstream(prefs)
      << R"({"GameDataInitialized":1,"GameData":"{\"skinIndex\":0,\"maxScore\":0,\"lifeAmount\":1,\"jewelsAmount\":[0,0]}"})";
  // Clicks at window pixels (y up) of a 540x960 screen: anywhere on the
  // menu and on how to play, then the restart panel's continue button and
  // the question's YES.
  const std::string script =
      "wait 3.2\n"
      "click 270 480\n"
      "wait 0.5\n"
      "click 270 480\n"
      "wait-until Alive 1\n"
      "wait-until Dead 30\n"
      "wait 1\n"
      "click 270 405\n"
      "wait 0.5\n"
      "click 180 450\n"
      "wait 0.5\n"
      "state\n"
      "click 270 480\n"
      "wait-until Alive 1\n"
      "state\n";
  std::string out;
  ASSERT_EQ(Run({"--headless", "--seed", "6"}, script, &out), 0) << last_err;
  std::istringstream lines(out);
  std::string continued, playing;
  std::getline(lines, continued);
  std::getline(lines, playing);
  const auto a = nlohmann::json::parse(continued);
  EXPECT_EQ(a["lives"], 0);
  EXPECT_EQ(a["canContinue"], false);
  EXPECT_EQ(a["direction"], "Left");
  EXPECT_THAT(a["panels"], ::testing::Contains("Menu"));
  EXPECT_EQ(nlohmann::json::parse(playing)["playerState"], "Alive");
}

}  // namespace
}  // namespace tf::test
