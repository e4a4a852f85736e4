// The best run watched from the menu: a click on WATCH under the best
// score ends the game, plays the kept recording on the same host (to the
// state the run ended in, and on to its restart panel, unless the player
// presses something first), then the menu comes again with the rest of the
// script; without a kept run there is nothing to click there.
#include <gmock/gmock.h>

#include <fstream>

#include "app/Runner.h"
#include "backends/headless/HeadlessBackend.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "support/GameRunTest.h"

namespace tf::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// WATCH, in the window's pixels (y up) of the 540x960 screen.
constexpr const char* kWatch = "click 95 844\n";

class WatchBestRun : public GameRunTest {
 protected:
  WatchBestRun() : GameRunTest("tilefall-watch-") {}
  std::string Prefs() const { return (dir / "prefs.json").string(); }
  Outcome Play(const std::string& script, const char* seed = "4") {
    std::ofstream(dir / "script.txt") << script;
    return RunGame({"--headless", "--seed", seed, "--prefs", Prefs(), "--script", (dir / "script.txt").string()});
  }
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // A run through the menu's clicks that ends with its first death, a new best.
  std::string DieOnce() {
    const Outcome died = Play(
        "wait 3.5\nclick 270 480\nwait 0.3\nclick 270 480\nwait 0.5\nclick 270 480\nwait-until Dead 20\nstate\n", "3");
    EXPECT_EQ(died.status, 0) << died.err;
    return died.out;
  }
};

// A host whose player presses (a click or a tap) at its `at`-th frame.
class PressingHost : public HeadlessBackend {
 public:
  PressingHost(int at, bool touch) : HeadlessBackend(1.0 / 60.0), at_(at), touch_(touch) {}
  void PollInput(InputState& input) override {
    if (++polls_ != at_) return;
    if (touch_) {
      input.InjectTouch(0, TouchPhase::Began, {100, 100});
    } else {
      input.InjectMouseDown(0, {100, 100});
    }
  }

 private:
  int at_;
  bool touch_;
  int polls_ = 0;
};

std::string Member(const std::string& state, const std::string& name) {
  const auto at = state.find("\"" + name + "\":");
  return at == std::string::npos ? "" : state.substr(at, state.find_first_of(",}", at + name.size() + 3) - at);
}

TEST_F(WatchBestRun, PlaysTheKeptRunToItsEndThenTheMenuComesAgain) {
  const std::string died = DieOnce();
  const std::string bestRun = (dir / "best-run.tfreplay").string();
  ASSERT_TRUE(std::filesystem::exists(bestRun));

  // Played on a host of its own: the run's end, then its restart panel.
  HeadlessBackend headless(1.0 / 60.0);
  app::HostServices host;
  host.backend = &headless;
  host.urlOpener = std::make_shared<RecordingUrlOpener>();
  app::Options options;
  options.headless = true;
  tf::StringOut out, err;
  const std::string watched = app::WatchBestRun(options, bestRun, std::move(host), out, err);
  ASSERT_FALSE(watched.empty()) << err.str();
  for (const char* name : {"score", "maxScore", "deaths", "runs", "gems"}) {
    EXPECT_EQ(Member(watched, name), Member(died, name)) << name;
  }
  EXPECT_THAT(watched, HasSubstr("\"panels\":[\"Restart\"]"));

  // A press on the host ends it there, whatever the recording holds.
  for (bool touch : {false, true}) {
    PressingHost pressing(60, touch);
    app::HostServices h;
    h.backend = &pressing;
    h.urlOpener = std::make_shared<RecordingUrlOpener>();
    EXPECT_THAT(app::WatchBestRun(options, bestRun, std::move(h), out, err), HasSubstr("\"frame\":60,")) << touch;
  }

  // From the menu, by a click: the game before it ends, the replay plays,
  // and a new game starts in the menu with the rest of the script.
  const Outcome menu = Play(std::string("wait 3.5\nstate\n") + kWatch + "wait 0.5\nstate\nwait 3.5\nstate\n");
  ASSERT_EQ(menu.status, 0) << menu.err;
  const std::vector<std::string> states = Lines(menu.out);
  ASSERT_EQ(states.size(), 3u) << menu.out;
  EXPECT_THAT(states[0], HasSubstr("\"panels\":[\"Menu\"]"));
  EXPECT_THAT(states[1], HasSubstr("\"frame\":30,"));  // a new game, loading
  EXPECT_THAT(states[2], HasSubstr("\"panels\":[\"Menu\"]"));
  EXPECT_EQ(Member(states[2], "maxScore"), Member(died, "maxScore"));  // the progress is the player's own
  EXPECT_EQ(menu.err, "");
}

TEST_F(WatchBestRun, WithoutAKeptRunTheClickPlaysAsTheMenuDoes) {
  const Outcome menu = Play(std::string("wait 3.5\n") + kWatch + "wait 0.5\nstate\n");
  ASSERT_EQ(menu.status, 0) << menu.err;
  EXPECT_THAT(menu.out, HasSubstr("\"frame\":240,"));  // the same game goes on
  EXPECT_THAT(menu.out, HasSubstr("\"panels\":[\"HowToPlay\"]"));
}

// A kept file that is not a recording is not played: a line says so and
// the menu comes again.
TEST_F(WatchBestRun, ARefusedFileSaysSoAndTheMenuComesAgain) {
  std::ofstream(dir / "best-run.tfreplay") << "not a recording";
  const Outcome menu = Play(std::string("wait 3.5\n") + kWatch + "wait 3.5\nstate\n");
  ASSERT_EQ(menu.status, 0) << menu.err;
  EXPECT_THAT(menu.err, HasSubstr("cannot play the best run"));
  EXPECT_THAT(menu.out, HasSubstr("\"panels\":[\"Menu\"]"));
  EXPECT_THAT(menu.out, Not(HasSubstr("\"frame\":240,")));
}

}  // namespace
}  // namespace tf::test
