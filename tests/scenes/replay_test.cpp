// Sessions played again from their recordings: the state after every frame
// of the replay is the live session's, for the bot and scripted clicks on
// the mouse build, taps and swipes on the touch build, and a window's
// measured, uneven steps with pauses and a resize; the kept recordings of
// real play still give their reports.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "app/Options.h"
#include "app/Recorder.h"
#include "app/Recording.h"
#include "app/Runner.h"
#include "app/Script.h"
#include "app/Session.h"
#include "app/State.h"
#include "backends/headless/HeadlessBackend.h"
#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "level/TileControllers.h"
#include "support/LaidTiles.h"

namespace tf::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A window as the session sees one: measured steps between 4 ms and the
// clamp, and now and then none (away); the player's clicks at set frames,
// focus lost and found, the window resized once.
class UnevenWindow : public PlatformBackend {
 public:
  explicit UnevenWindow(std::vector<std::pair<int, Vector2>> clicks) : clicks_(std::move(clicks)) {}
  double NextDeltaTime() override {
    ++frame_;
    if (away_) return 0;
    return std::uniform_real_distribution<double>(0.004, 0.1)(gen_);
  }
  void PollInput(InputState& input) override {
    if (frame_ == 400) Screen::SetSize(600, 1000);
    const Vector2 pointer{static_cast<float>(frame_ % 500) + 0.37f, 200.7f};
    input.InjectMousePosition(pointer);
    for (const auto& [at, where] : clicks_) {
      if (at == frame_) input.InjectMouseDown(0, where);
    }
    if (frame_ % 97 == 0) input.InjectMouseDown(1, pointer);
  }
  bool HasWindow() const override { return true; }
  int TakePauseChange() override {
    if (frame_ % 300 == 150) {
      away_ = !away_;
      return away_ ? 1 : -1;
    }
    return 0;
  }

 private:
  std::vector<std::pair<int, Vector2>> clicks_;
  std::mt19937 gen_{9};
  int frame_ = 0;
  bool away_ = false;
};

struct Played {
  std::vector<std::string> states;  // after every frame, then after the end
  std::string recording;
  int status = 0;
  std::string err;
};

app::HostServices Host(PlatformBackend& backend, PrefMap prefs) {
  app::HostServices host;
  host.backend = &backend;
  host.urlOpener = std::make_shared<RecordingUrlOpener>();
  host.prefs = std::make_unique<MemoryPrefs>(std::move(prefs));
  return host;
}

Played Run(app::Session& session, tf::StringOut& err) {
  Played p;
  while (session.Step()) p.states.push_back(app::StateJson());
  p.status = session.Finish();
  p.states.push_back(app::StateJson());
  if (session.Recorder()) p.recording = session.Recorder()->writer().Bytes();
  p.err = err.str();
  return p;
}

Played Live(const app::Options& o, const std::string& script, PlatformBackend& backend, PrefMap prefs = {}) {
  const app::ScriptParse parsed = app::ParseScript(script);
  EXPECT_FALSE(parsed.error) << *parsed.error;
  tf::StringOut out, err;
  app::Session session(o, parsed.commands, Host(backend, std::move(prefs)), out, err);
  return Run(session, err);
}

Played Replayed(const std::string& bytes) {
  const app::RecordingRead read = app::ReadRecording(bytes);
  EXPECT_TRUE(read.recording) << read.error;
  if (!read.recording) return {};
  HeadlessBackend headless(1.0 / 60.0);
  tf::StringOut out, err;
  app::Options o;
  o.headless = true;
  app::Session session(o, {}, Host(headless, read.recording->header.prefs), out, err, &*read.recording);
  return Run(session, err);
}

void ExpectSameAtEveryFrame(const Played& live, const Played& replay) {
  ASSERT_EQ(live.status, 0) << live.err;
  EXPECT_EQ(replay.status, 0) << replay.err;
  ASSERT_EQ(replay.states.size(), live.states.size());
  for (size_t f = 0; f < live.states.size(); ++f) {
    ASSERT_EQ(replay.states[f], live.states[f]) << "after frame " << f + 1;
  }
}

const char* kPrefs =
    R"({"GameDataInitialized":1,"GameData":"{\"skinIndex\":0,\"maxScore\":120,\"lifeAmount\":2,\"jewelsAmount\":[150,40]}"})";

struct Case {
  const char* name;
  const char* script;
};

class ReplayHeadless : public ::testing::TestWithParam<Case> {};

TEST_P(ReplayHeadless, GivesTheLiveStateAtEveryFrame) {
  HeadlessBackend headless(1.0 / 60.0);
  app::Options o;
  o.headless = true;
  o.seed = 7;
  o.date = "2026-03-14T10:00:00";
  const Played live = Live(o, GetParam().script, headless, *ParsePrefsText(kPrefs));
  const Played replay = Replayed(live.recording);
  ExpectSameAtEveryFrame(live, replay);
  EXPECT_THAT(live.states.back(), HasSubstr("\"runs\":"));
}

// Clicks are pixels of the 540 x 960 screen, y up: the store, its next
// skin, BUY and YES, CLOSE, the gift panel and COLLECT, then play.
INSTANTIATE_TEST_SUITE_P(
    Sessions, ReplayHeadless,
    ::testing::Values(
        Case{"MouseClicksAndTheBot",
             "wait 3.5\nclick 270 78\nwait 0.8\nclick 470 610\nwait 0.6\nclick 270 350\nwait 0.6\nclick 180 450\n"
             "wait 0.6\nclick 270 100\nwait 0.8\nclick 270 140\nwait 0.8\nclick 270 310\nwait 1.2\nclick 270 100\n"
             "wait 0.8\nclick 270 480\nwait 0.8\nclick 270 480\nautoplay on\nwait 25\nautoplay off\n"
             "wait-until Dead 60\nwait 1\nautoplay on\nwait 5\ndate 2026-03-15T09:00:00\npause\nwait 0.5\nresume\n"
             "wait 2\n"},
        Case{"TouchTapsAndSwipes",
             "platform Android\nwait 3.5\ntouch began 270 480\ntouch ended 270 480\nwait 0.8\ntap\nwait 1\njump\n"
             "wait 0.2\ntap\nwait 0.5\ntouch began 100 300\ntouch moved 100 500\ntouch ended 100 500\n"
             "autoplay on\nwait 20\n"},
        Case{"ItEndsOnAQuitAfterACall",
             "wait 3.5\ncall MenuController.StartGameButton Menu\nwait 1\n"
             "call MenuController.StartGameButton HowToPlay\nquit\n"}),
    [](const ::testing::TestParamInfo<Case>& c) { return std::string(c.param.name); });

TEST(ReplayWindow, UnevenStepsPausesAndAResizeGiveTheLiveStateAtEveryFrame) {
  UnevenWindow window({{200, {270, 480}}, {260, {270, 480}}, {700, {270, 405}}, {900, {270, 78}}});
  app::Options o;
  o.seed = 21;
  o.date = "2026-03-14T10:00:00";
  o.frames = 1500;
  const Played live = Live(o, "wait 4.4\nautoplay on\n", window);
  const Played replay = Replayed(live.recording);
  ExpectSameAtEveryFrame(live, replay);
}

TEST(ReplayWindow, TheRecordingIsTheRunTheStepsRoundedBeforeTheFrameUsesThem) {
  UnevenWindow window({});
  app::Options o;
  o.seed = 2;
  o.frames = 300;
  const Played live = Live(o, "", window);
  const app::RecordingRead read = app::ReadRecording(live.recording);
  ASSERT_TRUE(read.recording) << read.error;
  // The game time of the live session is the sum of the recorded steps.
  double time = 0;
  const auto& steps = read.recording->steps;
  for (size_t i = 0; i < steps.size(); ++i) {
    const long until = i + 1 < steps.size() ? steps[i + 1].frame : read.recording->frames;
    for (long f = steps[i].frame; f < until; ++f) time += app::StepSeconds(steps[i].units);
  }
  EXPECT_EQ(nlohmann::json::parse(live.states.back())["time"].get<double>(), time);
  EXPECT_EQ(read.recording->frames, 300);
}

// A recording that asks for what this game cannot do stops with the reason
// (a recording made by hand, its checksum right).
TEST(ReplayRefusals, ACallTheGameDoesNotHaveStopsTheReplayWithItsFrame) {
  app::RecordingHeader h;
  h.seed = 1;
  h.clock = 1767225600;
  h.platform = static_cast<int>(RuntimePlatform::LinuxPlayer);
  app::RecordingWriter w;
  w.Begin(h);
  for (int i = 0; i < 10; ++i) w.Frame(1000);
  w.Call("MenuController.Explode", "");
  w.Frame(1000);
  const Played replay = Replayed(w.Bytes());
  EXPECT_EQ(replay.status, 2);
  EXPECT_THAT(replay.err, HasSubstr("frame 10: call MenuController.Explode: no such operation"));
}

// What a session's paths lay, run by run: each tile's place, kind and gem
// the first time it shows.
class PathsSeen {
 public:
  void Look() {
    const long run = PathRandom::run();
    ForEachLaidTile([&](const LaidTile& t) {
      if (paths_[run].count(t.step)) return;
      std::ostringstream tile;
      tile << t.at.x << "," << t.at.z << (t.spikes ? " spikes" : "") << (t.gem == 0 ? " diamond" : "")
           << (t.gem == 1 ? " ruby" : "");
      paths_[run][t.step] = tile.str();
    });
  }
  // The first `steps` steps of run `run`'s path, a gap as "gap"; "" when
  // not that many were seen.
  std::string Path(long run, long steps) const {
    const auto path = paths_.find(run);
    if (path == paths_.end() || path->second.empty() || path->second.rbegin()->first < steps) return "";
    std::string text;
    for (long key = 1; key <= steps; ++key) {
      const auto tile = path->second.find(key);
      text += (tile == path->second.end() ? "gap" : tile->second) + "; ";
    }
    return text;
  }

 private:
  std::map<long, std::map<long, std::string>> paths_;
};

// A session whose best run is its third (the bot lets the first two fall at
// their first turn, and the third after a minute); its best run watched offers that run's path, and a
// session started as offered lays it as its first run.
TEST(PlayThisPath, TheWatchedBestRunsPathIsTheChallengersFirst) {
  const PrefMap noLives = *ParsePrefsText(
      R"({"GameDataInitialized":1,"GameData":"{\"skinIndex\":0,\"maxScore\":0,\"lifeAmount\":0,\"jewelsAmount\":[0,0]}"})");
  PathsSeen played;
  std::string best;
  long bestRun = 0;
  {
    HeadlessBackend headless(1.0 / 60.0);
    app::Options o;
    o.headless = true;
    o.seed = 11;
    o.date = "2026-03-14T10:00:00";
    const app::ScriptParse script = app::ParseScript(
        "autoplay on\nwait 6\nautoplay off\nwait-until Dead 30\nautoplay on\nwait 6\nautoplay off\n"
        "wait-until Dead 30\nautoplay on\nwait 60\nautoplay off\nwait-until Dead 30\nwait 2\n");
    ASSERT_FALSE(script.error) << *script.error;
    tf::StringOut out, err;
    app::Session session(o, script.commands, Host(headless, noLives), out, err);
    session.KeepBestRunsWith([&best, &bestRun](const std::string& bytes) {
      best = bytes;
      bestRun = PathRandom::run();
      return true;
    });
    while (session.Step()) played.Look();
    ASSERT_EQ(session.Finish(), 0) << err.str();
  }
  ASSERT_EQ(bestRun, 3);

  // The best run watched: at its end, the path it ends on is offered.
  const Played watched = Replayed(best);
  ASSERT_EQ(watched.status, 0) << watched.err;
  const std::string offer = "tilefall: play this path with ";
  const auto at = watched.err.find(offer);
  ASSERT_NE(at, std::string::npos) << watched.err;
  std::istringstream line(watched.err.substr(at + offer.size(), watched.err.find('\n', at) - at - offer.size()));
  std::vector<std::string> args{"--headless", "--autoplay", "--seconds", "40", "--date", "2026-03-14T10:00:00"};
  for (std::string word; line >> word;) args.push_back(word);
  const app::ParseResult parsed = app::ParseOptions(args);
  ASSERT_TRUE(parsed.options) << parsed.error;
  EXPECT_EQ(parsed.options->seed, 11u);
  EXPECT_EQ(parsed.options->pathRun, 3);

  // The challenger's session: its first run is run 3 of the seed.
  PathsSeen challenger;
  {
    HeadlessBackend headless(1.0 / 60.0);
    tf::StringOut out, err;
    app::Session session(*parsed.options, {}, Host(headless, noLives), out, err);
    while (session.Step()) challenger.Look();
    ASSERT_EQ(session.Finish(), 0) << err.str();
  }
  const std::string third = played.Path(3, 60);
  ASSERT_NE(third, "");
  EXPECT_EQ(challenger.Path(3, 60), third);
  // Each run's path is its own; the first is the one the seed always laid.
  const std::string first = played.Path(1, 16);
  EXPECT_NE(first, third.substr(0, first.size()));
  EXPECT_NE(first, played.Path(2, 16));
  EXPECT_EQ(first,
            "0,6; 0,12; 0,18 spikes; 0,24 diamond; 0,30 diamond; -6,30 diamond; -12,30; -18,30 spikes; "
            "-24,30 diamond; -24,36 diamond; -30,36; -36,36; -42,36; -48,36; -54,36 spikes; -60,36; ");
}

// The recordings of real play kept beside the tests, each with the report
// its session ended with: what the game does with them must not change
// unless the game logic's version does.
TEST(KeptRecordings, EachStillEndsWithItsReport) {
  int n = 0;
  for (const auto& entry : fs::directory_iterator(TILEFALL_RECORDINGS_DIR)) {
    if (entry.path().extension() != ".tfreplay") continue;
    std::ifstream in(entry.path(), std::ios::binary), report(fs::path(entry.path()).replace_extension(".json"));
    std::stringstream bytes, expected;
    bytes << in.rdbuf();
    expected << report.rdbuf();
    const Played replay = Replayed(bytes.str());
    ASSERT_FALSE(replay.states.empty()) << entry.path();
    EXPECT_EQ(replay.states.back() + "\n", expected.str()) << entry.path();
    ++n;
  }
  EXPECT_GE(n, 3);
}

}  // namespace
}  // namespace tf::test
