// A window session played again: scripted clicks through the menu, the
// store and a run, at the fixed step and at the window's measured step,
// printing the state after every frame; its recording replayed (headless,
// in this process) gives every one of those states, and replayed in a
// window ends with the live session's report.
#include <gmock/gmock.h>

#include <fstream>
#include <map>
#include <sstream>

#include "WindowFixture.h"
#include "app/Recording.h"
#include "app/Session.h"
#include "app/State.h"
#include "backends/headless/HeadlessBackend.h"
#include "engine/Application.h"
#include "engine/PlayerPrefs.h"

namespace tf::test::window {
namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The states after every frame of a recording's replay, by frame.
std::vector<std::string> ReplayStates(const std::string& bytes, std::string& error) {
  const app::RecordingRead read = app::ReadRecording(bytes);
  if (!read.recording) {
    error = read.error;
    return {};
  }
  HeadlessBackend headless(1.0 / 60.0);
  app::HostServices host;
  host.backend = &headless;
  host.urlOpener = std::make_shared<RecordingUrlOpener>();
  host.prefs = std::make_unique<MemoryPrefs>(read.recording->header.prefs);
  tf::StringOut out, err;
  app::Options o;
  o.headless = true;
  std::vector<std::string> states{""};  // none before the first frame
  app::Session session(o, {}, std::move(host), out, err, &*read.recording);
  while (session.Step()) states.push_back(app::StateJson());
  session.Finish();
  error = err.str();
  return states;
}

class ReplayWindow : public WindowGame, public ::testing::WithParamInterface<const char*> {};

TEST_P(ReplayWindow, EveryFrameOfTheWindowSessionIsReplayedAndTheWindowReplayEndsAlike) {
  // Clicks are window pixels, y up: STORE, the next skin, BUY, YES, CLOSE,
  // then play (how to play first), a jump, and the bot.
  const char* actions[] = {"",
                           "click 270 78",
                           "click 470 610",
                           "click 270 350",
                           "click 180 450",
                           "click 270 100",
                           "click 270 480",
                           "click 270 480",
                           "mouse right",
                           "autoplay on"};
  std::string script = "wait 3.4\n";
  for (const char* action : actions) {
    script += std::string(action) + "\n";
    for (int f = 0; f < 30; ++f) script += "state\nwait 0.0166\n";
  }
  script += "quit\n";
  const std::string step = GetParam();
  // Gems enough for the skin.
  std::ofstream(dir / "prefs.json")
      << R"({"GameDataInitialized":1,"GameData":"{\"skinIndex\":0,\"maxScore\":0,\"lifeAmount\":0,\"jewelsAmount\":[150,40]}"})";
  ASSERT_EQ(Play(script, "ALSOFT_DRIVERS=null", 540, 960,
                 "--seed 6 --date 2026-03-14T10:00:00 " + step + " --record " + Path("run.tfreplay") + " --report " +
                     Path("live.json")),
            0)
      << Log();
  std::string error;
  const std::vector<std::string> replayed = ReplayStates(Slurp(Path("run.tfreplay")), error);
  ASSERT_FALSE(replayed.empty()) << error;
  std::istringstream log(Log());
  int compared = 0;
  for (std::string line; std::getline(log, line);) {
    if (line.rfind("{\"frame\":", 0) != 0) continue;
    const long frame = std::stol(line.substr(9));
    if (frame == 0) continue;
    ASSERT_LT(frame, static_cast<long>(replayed.size()));
    ASSERT_EQ(replayed[static_cast<size_t>(frame)], line) << "after frame " << frame;
    ++compared;
  }
  EXPECT_GE(compared, 280);
  const auto read = app::ReadRecording(Slurp(Path("run.tfreplay")));
  ASSERT_TRUE(read.recording);
  if (step.empty()) {
    EXPECT_EQ(read.recording->steps.size(), 1u);
    EXPECT_THAT(Slurp(Path("live.json")), ::testing::HasSubstr("\"skinIndex\":1"));  // the skin was bought
  }

  // Replayed in a window: the same report.
  const char* bin = std::getenv("TILEFALL_BIN");
  if (!bin) bin = TILEFALL_BIN_PATH;
  const std::string cmd = "ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 540x960x24' " +
                          std::string(bin) + " --replay " + Path("run.tfreplay") + " --report " + Path("replay.json") +
                          " > " + Path("replay-log.txt") + " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << Slurp(Path("replay-log.txt"));
  EXPECT_EQ(Slurp(Path("replay.json")), Slurp(Path("live.json")));
}

// The best run watched from the menu, in the window: a run ends in a new
// best; in the next game WATCH stands under the best score and a click on
// it plays the run in the window, then a new game opens on the menu.
class WatchInWindow : public WindowGame {};

TEST_F(WatchInWindow, AClickOnWatchPlaysTheBestRunThenTheMenuComesAgain) {
  const char* die =
      "wait 3.5\nclick 270 480\nwait 0.3\nclick 270 480\nwait 0.5\nclick 270 480\nwait-until Dead 20\nquit\n";
  ASSERT_EQ(Play(die, "ALSOFT_DRIVERS=null"), 0) << Log();
  ASSERT_TRUE(fs::exists(dir / "best-run.tfreplay"));
  const std::string watch = "wait 3.5\nscreenshot " + Path("menu.png") +
                            "\nstate\nclick 95 844\nwait 0.5\nstate\nwait 3.5\nscreenshot " + Path("again.png") +
                            "\nstate\nquit\n";
  ASSERT_EQ(Play(watch, "ALSOFT_DRIVERS=null", 540, 960, "--seed 8"), 0) << Log();
  const auto amber = [](const std::uint8_t* p) { return p[0] > 200 && p[1] > 160 && p[2] < 140; };
  EXPECT_GT(Picture(Path("menu.png")).Count(40, 100, 150, 132, amber), 150) << "WATCH under the best score";
  std::istringstream log(Log());
  std::vector<std::string> states;
  for (std::string line; std::getline(log, line);) {
    if (line.rfind("{\"frame\":", 0) == 0) states.push_back(line);
  }
  ASSERT_EQ(states.size(), 3u) << Log();
  EXPECT_THAT(states[0], ::testing::HasSubstr("\"panels\":[\"Menu\"]"));
  EXPECT_THAT(states[1], ::testing::HasSubstr("\"frame\":30,"));  // a new game after the replay
  EXPECT_THAT(states[2], ::testing::HasSubstr("\"panels\":[\"Menu\"]"));
  EXPECT_GT(Picture(Path("again.png")).Count(40, 100, 150, 132, amber), 150) << "and WATCH again";
}

INSTANTIATE_TEST_SUITE_P(Steps, ReplayWindow, ::testing::Values("", "--dt measured"),
                         [](const ::testing::TestParamInfo<const char*>& step) {
                           return std::string(*step.param ? "Measured" : "Fixed");
                         });

}  // namespace
}  // namespace tf::test::window
