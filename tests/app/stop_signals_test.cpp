// A game stopped by a signal quits as a closed window does: the run's gems
// are saved, the report written, no temporary file left, and the exit status
// says which signal it was.
#include <gmock/gmock.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "engine/PlayerPrefs.h"
#include "support/UnderNode.h"

namespace tf::test {
namespace {

namespace fs = std::filesystem;

struct StopCase {
  const char* name;
  int number;
  friend void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }
};

class StopSignal : public ::testing::TestWithParam<StopCase> {
 protected:
  StopSignal() {
    dir = fs::temp_directory_path() / ("tilefall-stop-" + std::to_string(::getpid()) + "-" + GetParam().name);
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~StopSignal() override { fs::remove_all(dir); }
  std::string Path(const char* name) const { return (dir / name).string(); }
  std::string Read(const char* name) const {
    std::ifstream in(Path(name));
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // The diamonds of the stored record, 0 while there is none.
  int StoredDiamonds() const {
    const std::optional<PrefMap> prefs = ParsePrefsText(Read("prefs.json"));
    if (!prefs || !prefs->count("GameData")) return 0;
    const auto record = nlohmann::json::parse(std::get<std::string>(prefs->at("GameData")), nullptr, false);
    return record.is_object() ? record["jewelsAmount"][0].get<int>() : 0;
  }
  fs::path dir;
};

TEST_P(StopSignal, SavesReportsCleansUpAndExitsWith128PlusItsNumber) {
  TF_SKIP_UNDER_NODE("it starts the game as another process");
  const std::string prefs = Path("prefs.json"), report = Path("report.json"), err = Path("err.txt");
  const pid_t game = ::fork();
  ASSERT_GE(game, 0);
  if (game == 0) {
    if (!std::freopen(err.c_str(), "w", stderr)) ::_exit(120);
    ::execl(TILEFALL_BIN_PATH, TILEFALL_BIN_PATH, "--headless", "--autoplay", "--seed", "3", "--seconds", "1000000",
            "--prefs", prefs.c_str(), "--report", report.c_str(), static_cast<char*>(nullptr));
    ::_exit(121);
  }
  // Once the bot has banked gems, a game stopped at any later moment holds
  // more in memory than on disk (the run's gems are written once a second).
  bool playing = false;
  for (int i = 0; i < 6000 && !playing; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    playing = StoredDiamonds() >= 20;
  }
  ::kill(game, GetParam().number);
  int status = 0;
  ASSERT_EQ(::waitpid(game, &status, 0), game);
  ASSERT_TRUE(playing) << Read("err.txt");
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 128 + GetParam().number) << Read("err.txt");
  const auto state = nlohmann::json::parse(Read("report.json"), nullptr, false);
  ASSERT_TRUE(state.is_object()) << "no report";
  EXPECT_EQ(state["gems"][0].get<int>(), StoredDiamonds());  // every gem shown is on disk
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  EXPECT_THAT(names, ::testing::UnorderedElementsAre("prefs.json", "prefs.json.lock", "report.json", "err.txt"));
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignal,
                         ::testing::Values(StopCase{"SIGTERM", SIGTERM}, StopCase{"SIGINT", SIGINT},
                                           StopCase{"SIGHUP", SIGHUP}, StopCase{"SIGQUIT", SIGQUIT}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace tf::test
