// Script texts and command lines that once broke the game: white space a
// line can hold, numbers too large for a run of frames, text that would
// break a one-line message.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/Runner.h"
#include "app/Script.h"

namespace tf::test {
namespace {

namespace fs = std::filesystem;

// Feeds the program extreme or odd script texts and option values and checks that each is accepted
// or refused with an exact one-line message. Limits gives each test its own directory, and its
// Tilefall method writes the script bytes, calls RunTilefall in this process and returns the
// status and both outputs as an Outcome. Parameterized fixtures built on it cover white space,
// script errors and usage errors. The remaining tests check values that must be accepted and an
// operation that must change nothing.
struct Outcome {
  int status;
  std::string out;
  std::string err;
};

class Limits : public ::testing::Test {
 protected:
  Limits() {
    // The process id and the test's name keep tests that run side by side out of each other's
    // files.
    dir = fs::temp_directory_path() / ("tilefall-limits-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A parameterized test's name contains a slash, so the path can have more than one new level;
    // create_directories makes them all.
    fs::create_directories(dir);
  }
  ~Limits() override { fs::remove_all(dir); }

  // The script is passed by pointer so that null means no script option, while an empty string
  // would still be written and run as a script.
  Outcome Tilefall(std::vector<std::string> args, const std::string* script = nullptr) {
    if (script) {
      // Binary mode writes carriage returns, control characters and zero bytes exactly as the test
      // gives them.
      std::ofstream(dir / "script.txt", std::ios::binary) << *script;
      args.insert(args.end(), {"--script", (dir / "script.txt").string()});
    }
    args.insert(args.end(), {"--prefs", (dir / "prefs.json").string()});
    tf::StringOut out, err;
    const int status = app::RunTilefall(args, out, err);
    return {status, out.str(), err.str()};
  }

  fs::path dir;
};

class BlankLines : public Limits, public ::testing::WithParamInterface<std::string> {};

TEST_P(BlankLines, AreSkippedLikeAnyOther) {
  // The parameter is used twice: alone on a line, and directly before quit as leading white space.
  // With the comment parameter, quit becomes part of the comment, so the run then has to end by
  // itself when the script does.
  const std::string script = "wait 0.5\n" + GetParam() + "\nstate\n" + GetParam() + "quit\n";
  const Outcome r = Tilefall({"--headless"}, &script);
  ASSERT_EQ(r.status, 0) << r.err;
  // Half a second at the default 1/60 s step is 30 frames, and parsing the whole output as one
  // value proves that state printed just once.
  EXPECT_EQ(nlohmann::json::parse(r.out)["frame"], 30);
}

INSTANTIATE_TEST_SUITE_P(WhiteSpace, BlankLines,
                         ::testing::Values(std::string("\f"), std::string("\v"), std::string(" \f\t\v \r"),
                                           std::string("\v# a comment after a vertical tab")));

// The script is a std::string rather than a C string because one case holds a zero byte.
struct LimitCase {
  std::string script;
  std::string error;
};

class ScriptLimits : public Limits, public ::testing::WithParamInterface<LimitCase> {};

// The error must match in full and end in a single line break, with no report on standard output
// although one was asked for.
TEST_P(ScriptLimits, AreAScriptErrorNamingTheLineAndTheLimit) {
  const Outcome r = Tilefall({"--headless", "--report", "-"}, &GetParam().script);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, GetParam().error + "\n");
  EXPECT_EQ(r.out, "");
}

// The explicit length keeps the zero byte in the string; a plain literal would stop there and
// leave a valid "wait 1". A number followed by such a byte must be refused, not read as 1. The
// last case shows a control character written out as \x01, so it cannot disturb the message.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptLimits,
    ::testing::Values(
        LimitCase{"wait 1\nwait 1e18\n", "script:2: wait needs a number of seconds from 0 to 10000000"},
        LimitCase{"wait 10000000.5", "script:1: wait needs a number of seconds from 0 to 10000000"},
        LimitCase{"wait-until Dead 1e300",
                  "script:1: wait-until's time limit must be a number of seconds above 0 and at most 10000000"},
        LimitCase{"touch began 1e300 5",
                  "script:1: touch position must be two numbers of pixels from -1000000 to 1000000"},
        LimitCase{"click 5 -1e39",
                  "script:1: click needs a position in pixels, each from -1000000 to 1000000: click X Y"},
        LimitCase{std::string("wait 1\0 5", 8), "script:1: wait needs a number of seconds from 0 to 10000000"},
        LimitCase{"\x01wait 1", "script:1: unknown command '\\x01wait'"}));

struct UsageCase {
  std::vector<std::string> args;
  std::string error;
};

class UsageLimits : public Limits, public ::testing::WithParamInterface<UsageCase> {};

// The output is split after its first line break: the part before it must be the exact error, the
// rest the usage text. Without any line break the first part would be empty and the comparison
// would fail.
TEST_P(UsageLimits, AreAUsageErrorInOneLineNamingTheLimit) {
  const Outcome r = Tilefall(GetParam().args);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), "tilefall: " + GetParam().error + "\n");
  EXPECT_THAT(r.err.substr(r.err.find('\n') + 1), ::testing::StartsWith("usage: tilefall [OPTIONS]"));
}

// The seed ' -1' matters because the C library's strtoull skips the blank and wraps -1 to
// 18446744073709551615, which would look like a valid seed. The line break in the unknown option
// must appear as \x0a, or the error would spread over two lines.
INSTANTIATE_TEST_SUITE_P(
    Cases, UsageLimits,
    ::testing::Values(UsageCase{{"--headless", "--dt", "1e-300", "--seconds", "100"},
                                "option --dt: '1e-300' is not a time step in seconds from 0.0001 to 1"},
                      UsageCase{{"--headless", "--seconds", "1e8"},
                                "option --seconds: '1e8' is not a number of seconds above 0 and at most 10000000"},
                      UsageCase{{"--headless", "--frames", "2000000000"},
                                "option --frames: '2000000000' is not a whole number of frames from 1 to 1000000000"},
                      UsageCase{{"--seed", " -1"},
                                "option --seed: ' -1' is not a whole number from 0 to 18446744073709551615"},
                      UsageCase{{"--seconds", std::string("5\0x", 3)},
                                "option --seconds: '5\\x00x' is not a number of seconds above 0 and at most 10000000"},
                      UsageCase{{"--fly\nhigh"}, "unknown option '--fly\\x0ahigh'"}));

TEST_F(Limits, TheLimitsThemselvesAreAccepted) {
  // The longest run at the smallest step, and the longest waits in it: the
  // script ends it at once.
  const std::string script = "state\nquit\nwait 10000000\nwait-until Dead 10000000\n";
  // 10000000 s at 0.0001 s a frame would be 100000000000 frames, more than the frame limit given
  // beside it, so the options must be accepted together. The waits after quit are only parsed,
  // never run, and the state is printed at frame 0.
  const Outcome r =
      Tilefall({"--headless", "--dt", "0.0001", "--seconds", "10000000", "--frames", "1000000000"}, &script);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(nlohmann::json::parse(r.out)["frame"], 0);
}

// A wait of zero must not use up a frame: the first state is still at frame 0, and the second at
// frame 30 comes from the half second alone.
TEST_F(Limits, AWaitOfNoTimeIsAValidLine) {
  const std::string script = "wait 0\nstate\nwait 0.5\nwait 0\nstate\nquit\n";
  const Outcome r = Tilefall({"--headless"}, &script);
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream lines(r.out);
  std::string first, second;
  std::getline(lines, first);
  std::getline(lines, second);
  EXPECT_EQ(nlohmann::json::parse(first)["frame"], 0);
  EXPECT_EQ(nlohmann::json::parse(second)["frame"], 30);
}

TEST_F(Limits, SpendingALifeWithoutOneChangesNothing) {
  // A run that ends at the first turn (nobody taps), no life held.
  const std::string script =
      "wait 3.5\ncall MenuController.StartGameButton Menu\nwait 0.1\ncall MenuController.StartGameButton HowToPlay\n"
      "wait-until Dead 30\nwait 1\nstate\ncall RestartController.Spend\nwait 1\nstate\nquit\n";
  // The fixed seed and step make the run repeatable, so the script can rely on when the menu is
  // ready and on the player dying within 30 seconds.
  const Outcome r = Tilefall({"--headless", "--seed", "4"}, &script);
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream lines(r.out);
  std::string before, after;
  std::getline(lines, before);
  std::getline(lines, after);
  nlohmann::json a = nlohmann::json::parse(before), b = nlohmann::json::parse(after);
  // These two checks confirm the starting point; with a life in hand, Spend could rightly change
  // the state and the comparison below would mean something else.
  EXPECT_EQ(a["playerState"], "Dead");
  EXPECT_EQ(a["lives"], 0);
  // Another second passes between the two reports, so the fields that move with time are removed
  // from both before the rest is compared.
  for (auto* state : {&a, &b}) {
    for (const char* moving : {"frame", "time", "tilesInUse"}) state->erase(moving);  // the path falls on
  }
  EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace tf::test
