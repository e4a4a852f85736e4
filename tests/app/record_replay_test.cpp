// --record and --replay as a user gives them: the replay's report is the
// session's, byte for byte; a damaged or foreign file is refused in one
// line with status 2; a session that ends on an error leaves its recording
// beside the preference file and says where.
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/Runner.h"
#include "app/Session.h"
#include "backends/headless/HeadlessBackend.h"
#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "support/GameRunTest.h"

namespace tf::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

class RecordReplay : public GameRunTest {
 protected:
  RecordReplay() : GameRunTest("tilefall-replay-") {}
  static Outcome Tilefall(const std::vector<std::string>& args) { return RunGame(args); }
  std::string Path(const char* name) const { return (dir / name).string(); }
  std::string Read(const char* name) const {
    std::ifstream in(dir / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void Write(const char* name, const std::string& bytes) const { std::ofstream(dir / name, std::ios::binary) << bytes; }
};

TEST_F(RecordReplay, TheReplayReportsWhatTheSessionReported) {
  Write("script.txt", "wait 3.4\nclick 270 480\nwait 0.5\nclick 270 480\nautoplay on\nwait 20\n");
  // A session from the seed's first path, and one from its third: the
  // recording carries where its paths began, and the replay offers the
  // path it ends on.
  std::string first;
  for (const char* pathRun : {"", "3"}) {
    std::vector<std::string> args = {"--headless",       "--seed",   "12", "--script", Path("script.txt"),  "--prefs",
                                     Path("prefs.json"), "--report", "-",  "--record", Path("run.tfreplay")};
    if (*pathRun) args.insert(args.end(), {"--path-run", pathRun});
    const Outcome live = Tilefall(args);
    ASSERT_EQ(live.status, 0) << live.err;
    const Outcome replay = Tilefall({"--headless", "--replay", Path("run.tfreplay"), "--report", "-"});
    EXPECT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(replay.out, live.out);
    EXPECT_THAT(live.out, HasSubstr("\"playerState\":\"Alive\""));
    EXPECT_EQ(replay.err,
              std::string("tilefall: play this path with --seed 12 --path-run ") + (*pathRun ? "3" : "1") + "\n");
    if (*pathRun) {
      EXPECT_NE(live.out, first);
    }
    first = live.out;
    fs::remove(dir / "prefs.json");
  }
  // The replay keeps nothing: the preference file is as the session left it.
  EXPECT_FALSE(fs::exists(dir / "last-error.tfreplay"));
}

TEST_F(RecordReplay, DamagedOrForeignFilesAreRefusedInOneLineWithStatusTwo) {
  ASSERT_EQ(Tilefall({"--headless", "--seed", "1", "--frames", "60", "--prefs", Path("prefs.json"), "--record",
                      Path("run.tfreplay")})
                .status,
            0);
  const std::string good = Read("run.tfreplay");
  std::string flipped = good;
  flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x10);
  const struct {
    const char* name;
    std::string bytes;
    const char* reason;
  } cases[] = {{"truncated", good.substr(0, good.size() - 3), "damaged"},
               {"flipped", flipped, "damaged"},
               {"another file", Read("prefs.json"), "not a recording of this game"}};
  for (const auto& c : cases) {
    Write("bad.tfreplay", c.bytes);
    const Outcome r = Tilefall({"--headless", "--replay", Path("bad.tfreplay"), "--report", "-"});
    EXPECT_EQ(r.status, 2) << c.name;
    EXPECT_THAT(r.err, StartsWith("tilefall: cannot play " + Path("bad.tfreplay") + ": ")) << c.name;
    EXPECT_THAT(r.err, HasSubstr(c.reason)) << c.name;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.name;
    EXPECT_EQ(r.out, "") << c.name;  // no report of a replay that did not play
  }
  const Outcome missing = Tilefall({"--headless", "--replay", Path("none.tfreplay")});
  EXPECT_EQ(missing.status, 2);
  const Outcome mixed = Tilefall({"--headless", "--replay", Path("run.tfreplay"), "--seed", "3"});
  EXPECT_EQ(mixed.status, 2);
  EXPECT_THAT(mixed.err, StartsWith("tilefall: option --seed cannot be used with --replay"));
  const Outcome path = Tilefall({"--headless", "--replay", Path("run.tfreplay"), "--path-run", "2"});
  EXPECT_EQ(path.status, 2);
  EXPECT_THAT(path.err, StartsWith("tilefall: option --path-run cannot be used with --replay"));
}

TEST_F(RecordReplay, ARunThatBeatsTheBestScoreIsKeptAndPlaysToItsEnd) {
  // Two runs: the first sets a best score, the second (left alone) does not beat it.
  Write("script.txt",
        "wait 3.4\nclick 270 480\nwait 0.5\nclick 270 480\nautoplay on\nwait 12\nautoplay off\n"
        "wait-until Dead 30\nwait 2\nstate\nclick 270 740\nwait 1\nclick 270 480\nwait-until Dead 30\nwait 1\n");
  const Outcome live = Tilefall(
      {"--headless", "--seed", "3", "--script", Path("script.txt"), "--prefs", Path("prefs.json"), "--report", "-"});
  ASSERT_EQ(live.status, 0) << live.err;
  const std::string firstDeath = live.out.substr(0, live.out.find('\n'));
  ASSERT_THAT(firstDeath, HasSubstr("\"deaths\":1"));
  const Outcome best = Tilefall({"--headless", "--replay", Path("best-run.tfreplay"), "--report", "-"});
  ASSERT_EQ(best.status, 0) << best.err;
  // It plays up to the frame of the death that set the best score.
  const auto frameOf = [](const std::string& state) { return std::stol(state.substr(state.find(':') + 1)); };
  EXPECT_THAT(best.out, HasSubstr("\"playerState\":\"Dead\""));
  EXPECT_THAT(best.out, HasSubstr("\"deaths\":1"));
  EXPECT_LT(frameOf(best.out), frameOf(firstDeath));
  EXPECT_GT(frameOf(best.out), frameOf(firstDeath) - 130);  // the two seconds waited after it
}

// A host that fails at its 100th frame, as a bug would.
class FailingHost : public HeadlessBackend {
 public:
  FailingHost() : HeadlessBackend(1.0 / 60.0) {}
  void PollInput(InputState& input) override {
    if (++frames_ == 100) throw std::runtime_error("a fault");
    if (frames_ == 50) input.InjectMouseDown(0, {270, 480});
  }

 private:
  int frames_ = 0;
};

TEST_F(RecordReplay, ASessionEndingOnAnErrorLeavesItsRecordingBesideThePreferences) {
  FailingHost host;
  app::Options o;
  o.seed = 4;
  o.frames = 1000;
  o.prefsPath = Path("prefs.json");
  app::HostServices services;
  services.backend = &host;
  services.urlOpener = std::make_shared<RecordingUrlOpener>();
  services.prefs = std::make_unique<MemoryPrefs>();
  tf::StringOut out, err;
  {
    app::Session session(o, {}, std::move(services), out, err);
    EXPECT_THROW(session.RunToEnd(), std::runtime_error);
  }
  const std::string kept = Path("last-error.tfreplay");
  EXPECT_EQ(err.str(), "tilefall: the recording of this session is " + kept + " (--replay plays it)\n");
  const Outcome replay = Tilefall({"--headless", "--replay", kept, "--report", "-"});
  EXPECT_EQ(replay.status, 0) << replay.err;
  EXPECT_THAT(replay.out, HasSubstr("\"frame\":99"));  // the frames before the fault
}

}  // namespace
}  // namespace tf::test
