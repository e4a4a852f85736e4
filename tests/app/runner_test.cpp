// The command line and the script language: what a caller sees, including
// exit statuses and messages for bad input.
#include "app/Runner.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/Script.h"
#include "engine/Application.h"
#include "support/CaseNames.h"
#include "support/GameRunTest.h"

namespace tf::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Runs the game through its command line and checks exit status, standard output and error text.
// Tilefall writes an optional script into the test's directory, adds the script and preference
// options, and hands the arguments to RunGame from the base fixture. UsageErrors reuses that path
// for bad options, while ScriptErrors calls the parser directly and starts no game. Status 0 means
// a completed run, 2 means input refused before the game starts, and 3 means a script that could
// not go on once running.
class Runner : public GameRunTest {
 protected:
  Runner() : GameRunTest("tilefall-run-") {}

  Outcome Tilefall(std::vector<std::string> args, const std::string& script = "") {
    // An empty text means no script option at all, so an empty script file cannot be tried through
    // this helper.
    if (!script.empty()) {
      const std::string path = (dir / "script.txt").string();
      // The stream is a temporary that closes at the end of the statement, so the text is on disk
      // before the run opens the file.
      std::ofstream(path) << script;
      args.push_back("--script");
      args.push_back(path);
    }
    // Keeps preferences in the test's own directory, so a run neither reads nor changes the
    // user's. The option comes last, which matters to usage cases that end on an option without
    // its value.
    args.push_back("--prefs");
    args.push_back((dir / "prefs.json").string());
    return RunGame(args);
  }
};

// 600 frames at the default step of 1/60 s make 10 seconds. The time is compared with a tolerance
// because it is not an exact sum in floating point.
TEST_F(Runner, HeadlessRunReportsItsStateAsJson) {
  const Outcome r = Tilefall({"--headless", "--frames", "600", "--seed", "5", "--report", "-"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto state = nlohmann::json::parse(r.out);
  EXPECT_EQ(state["frame"], 600);
  EXPECT_NEAR(state["time"].get<double>(), 10.0, 1e-6);
  EXPECT_EQ(state["language"], "EN");
}

// At 0.05 s a frame, waiting 1 s takes 20 frames and the next 0.5 s takes 10 more, giving 0, 20
// and 30. The comment and the blank line cost no frames.
TEST_F(Runner, ScriptCommandsRunBetweenWaitsAndStatePrintsALine) {
  const Outcome r =
      Tilefall({"--headless", "--dt", "0.05"}, "# comment\n\nstate\nwait 1\nstate\nwait 0.5\nstate\nquit\nstate\n");
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream lines(r.out);
  std::vector<long> frames;
  // Parsing throws on a line that is not JSON, so this also proves that nothing else was printed.
  for (std::string line; std::getline(lines, line);) frames.push_back(nlohmann::json::parse(line)["frame"]);
  EXPECT_THAT(frames, ::testing::ElementsAre(0, 20, 30));  // nothing after quit
}

// 3 s at 0.1 s a frame must be exactly 30 frames, although 0.1 has no exact binary form; rounding
// must not add or lose one.
TEST_F(Runner, SecondsLimitTheRunInGameTime) {
  const Outcome r = Tilefall({"--headless", "--dt", "0.1", "--seconds", "3", "--report", "-"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(nlohmann::json::parse(r.out)["frame"], 30);
}

// The message is only the beginning of the expected text, after the program's name, so a case need
// not repeat the limits that follow.
struct UsageCase {
  std::vector<std::string> args;
  const char* message;
};

// Runner already derives from a test fixture, so the parameter comes in through WithParamInterface
// rather than TestWithParam.
class UsageErrors : public Runner, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(UsageErrors, ExitWithTwoNamingTheOptionAndShowTheUsage) {
  const Outcome r = Tilefall(GetParam().args);
  EXPECT_EQ(r.status, 2);
  EXPECT_THAT(r.err, StartsWith(std::string("tilefall: ") + GetParam().message));
  EXPECT_THAT(r.err, HasSubstr("usage: tilefall [OPTIONS]"));
}

// Tilefall appends the preference option, so the bare --dt case really reads --dt --prefs PATH.
// The parser must not take --prefs as the time step, yet it must take -1 and -3 as values in order
// to reject them by name.
INSTANTIATE_TEST_SUITE_P(
    Cases, UsageErrors,
    ::testing::Values(UsageCase{{"--fly"}, "unknown option '--fly'"},
                      UsageCase{{"--headless", "--dt"}, "option --dt needs a value"},
                      UsageCase{{"--dt", "0"}, "option --dt: '0' is not"},
                      UsageCase{{"--dt", "fast"}, "option --dt: 'fast' is not"},
                      UsageCase{{"--seed", "-1"}, "option --seed: '-1' is not"},
                      UsageCase{{"--path-run", "0"}, "option --path-run: '0' is not"},
                      UsageCase{{"--path-run", "1000000001"}, "option --path-run: '1000000001' is not"},
                      UsageCase{{"--frames", "1.5"}, "option --frames: '1.5' is not"},
                      UsageCase{{"--seconds", "-3"}, "option --seconds: '-3' is not"},
                      UsageCase{{"--size", "540"}, "option --size: '540' is not"},
                      UsageCase{{"--date", "2026-02-30T00:00:00"}, "option --date: '2026-02-30T00:00:00' is not"},
                      UsageCase{{"--headless", "--screenshot", "x.png"}, "option --screenshot needs a window"}),
    CaseNumbers());

struct ScriptCase {
  const char* script;
  const char* error;
};

class ScriptErrors : public ::testing::TestWithParam<ScriptCase> {};

// The whole message is compared, and one bad line must leave no commands at all, even when valid
// lines such as "wait 1" come before it.
TEST_P(ScriptErrors, NameTheLineAndWhatWasWrong) {
  const app::ScriptParse p = app::ParseScript(GetParam().script);
  ASSERT_TRUE(p.error);
  EXPECT_EQ(*p.error, GetParam().error);
  EXPECT_TRUE(p.commands.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptErrors,
    ::testing::Values(
        ScriptCase{"wait 1\n\nfly\n", "script:3: unknown command 'fly'"},
        ScriptCase{"wait soon", "script:1: wait needs a number of seconds from 0 to 10000000"},
        ScriptCase{"wait-until Flying", "script:1: unknown player state 'Flying' (Waiting, Alive, Jumping or Dead)"},
        ScriptCase{"touch pressed 1 2",
                   "script:1: unknown touch phase 'pressed' (began, moved, stationary, ended, cancelled)"},
        ScriptCase{"touch began 1", "script:1: touch needs a phase and a position: touch PHASE X Y"},
        ScriptCase{"mouse middle", "script:1: mouse needs a button: left or right"},
        ScriptCase{"call MenuController", "script:1: call needs Class.Operation and may take one argument"},
        ScriptCase{"date tomorrow", "script:1: date needs a date and time as YYYY-MM-DDTHH:MM:SS"},
        ScriptCase{"wait 1\nplatform Android", "script:2: platform must be the script's first command"},
        ScriptCase{"platform iOS", "script:1: platform needs Android or WebGL"},
        ScriptCase{"tap now", "script:1: tap takes no arguments"},
        // Lines end at '\n' only: blank lines, a carriage return before it and a last line without one.
        ScriptCase{"\n\r\n  \n# note\nfly", "script:5: unknown command 'fly'"},
        ScriptCase{"wait 1\r\nwait 2\r\nfly\r\n", "script:3: unknown command 'fly'"},
        ScriptCase{"wait 1\n\n\n\n\n\n\n\n\n\nfly\n\n", "script:11: unknown command 'fly'"}),
    CaseNumbers());

// The first line is a valid state command, yet nothing is printed: the whole script is parsed
// before any of it runs. The requested report is not written either.
TEST_F(Runner, BadScriptStopsBeforeTheGameStarts) {
  const Outcome r = Tilefall({"--headless", "--report", "-"}, "state\nbogus\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "script:2: unknown command 'bogus'\n");
  EXPECT_EQ(r.out, "");
}

// The line has the right form, so the parser accepts it and the missing operation is found only
// when the call runs, hence status 3 rather than 2.
TEST_F(Runner, CallOfAnUnknownOperationCannotGoOn) {
  const Outcome r = Tilefall({"--headless"}, "wait 0.1\ncall Nothing.Here 3\n");
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.err, "script:2: no operation Nothing.Here\n");
}

// Nothing in the script starts a run, so the player is not Alive within the half second and the
// wait gives up. Only the start of the message is checked.
TEST_F(Runner, WaitUntilTimesOutWithStatusThree) {
  const Outcome r = Tilefall({"--headless"}, "wait-until Alive 0.5\n");
  EXPECT_EQ(r.status, 3);
  EXPECT_THAT(r.err, StartsWith("script:1: wait-until Alive timed out after 0.5 s"));
}

// The extra blanks between the operation and its argument and those at the end of the line belong
// to neither.
TEST_F(Runner, ScriptCallArgumentKeepsItsText) {
  const app::ScriptParse p = app::ParseScript("call MenuController.StartGameButton  Menu  \n");
  ASSERT_FALSE(p.error);
  EXPECT_EQ(p.commands[0].text, "MenuController.StartGameButton");
  EXPECT_EQ(p.commands[0].argument, "Menu");
}

}  // namespace
}  // namespace tf::test
