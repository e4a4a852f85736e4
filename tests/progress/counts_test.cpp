// Gem and life counts stay in the record's range: additions saturate, and a
// stored count that cannot be (below zero) is read as the nearest sound one.
#include <gmock/gmock.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/Runner.h"
#include "engine/PlayerPrefs.h"
#include "foundation/GameData.h"
#include "foundation/StoreEvents.h"
#include "progress/GemsController.h"
#include "support/CerrCapture.h"
#include "support/EngineTest.h"

namespace tf::test {
namespace {

namespace fs = std::filesystem;
// Ends of the 32-bit range the counts are held in. The cases are built around them, because that
// is where a plain addition would overflow.
constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t MIN = std::numeric_limits<std::int32_t>::min();

// Builds the record's text with the game's own ToJson, so a comparison with it covers member order
// and formatting as well as the numbers. The skin index keeps its default.
std::string Record(std::int32_t best, std::int32_t lives, std::int32_t diamonds, std::int32_t rubies) {
  GameData d;
  d.maxScore = best;
  d.lifeAmount = lives;
  d.jewelsAmount = {diamonds, rubies};
  return d.ToJson();
}

class Counts : public EngineTest {
 protected:
  // Sets the marker along with the text, as a finished save would leave them. Call it before
  // anything asks for the record, since the instance is read once and then reused.
  void Saved(const std::string& record) {
    PlayerPrefs::SetInt(GameData::INITIALIZED_KEY, 1);
    PlayerPrefs::SetString(GameData::KEY, record);
  }
};

struct AdditionCase {
  std::int32_t held;
  int delta;
  std::int32_t after;
  friend void PrintTo(const AdditionCase& c, std::ostream* os) { *os << c.held << " + " << c.delta; }
};

class Additions : public Counts, public ::testing::WithParamInterface<AdditionCase> {};

// The same held value and delta go through two paths, diamonds by UpdateGemsEvent and lives by
// LifeItemEvent, so one case checks both additions. With MAX - 5 held and 50 added, both must stop
// at MAX instead of wrapping to a negative number.
TEST_P(Additions, SaturateAtTheEndsOfTheRecordsRange) {
  const AdditionCase& c = GetParam();
  Saved(Record(0, c.held, c.held, 0));
  // Has to follow Saved, because the wallet takes its starting counts from the stored record, and
  // has to precede the events that change them.
  GemsController::Create();
  StoreEvents::UpdateGemsEvent.Invoke(UpdateGemsData(c.delta, 0));
  StoreEvents::LifeItemEvent.Invoke(c.delta);
  const GameData& d = GameData::GetSerializedInstance();
  EXPECT_EQ(GemsController::CurrentGemsList()[0], c.after);
  EXPECT_EQ(d.jewelsAmount[0], c.after);
  EXPECT_EQ(d.lifeAmount, c.after);
  GameData::SaveValues();
  EXPECT_EQ(PlayerPrefs::GetString(GameData::KEY), Record(0, c.after, c.after, 0));
}

// MAX - 5 plus 5 lands exactly on MAX, the largest sum that needs no clamping. 3 - 5 gives -2, so
// a running count may go below zero; only the far ends of the range limit an addition.
INSTANTIATE_TEST_SUITE_P(Cases, Additions,
                         ::testing::Values(AdditionCase{MAX, 1, MAX}, AdditionCase{MAX - 5, 50, MAX},
                                           AdditionCase{MAX, MAX, MAX}, AdditionCase{MAX - 5, 5, MAX},
                                           AdditionCase{MAX, -1, MAX - 1}, AdditionCase{3, -5, -2}));

struct StoredCountsCase {
  const char* name;
  std::string text;
  std::string read;     // the record as read
  const char* message;  // "" for none
  friend void PrintTo(const StoredCountsCase& c, std::ostream* os) { *os << c.name; }
};

class StoredCounts : public Counts, public ::testing::WithParamInterface<StoredCountsCase> {};

TEST_P(StoredCounts, BelowZeroAreReadAsZeroWithOneLine) {
  Saved(GetParam().text);
  // Must exist before the record is first asked for, as the message is written during that read.
  const CerrCapture capture;
  const GameData& d = GameData::GetSerializedInstance();
  const std::string err = capture.Text();
  EXPECT_EQ(d.ToJson(), GetParam().read);
  EXPECT_EQ(err, GetParam().message);
}

// Sound holds MAX rubies to show that the top value is accepted without a message. In
// NegativeDiamonds only the -40 becomes 0 and is named, while the 3 rubies beside it survive.
// AllNegative puts every bad count into a single line.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredCounts,
    ::testing::Values(StoredCountsCase{"Sound", Record(9, 2, 40, MAX), Record(9, 2, 40, MAX), ""},
                      StoredCountsCase{"NegativeDiamonds", Record(9, 2, -40, 3), Record(9, 2, 0, 3),
                                       "tilefall: the saved progress holds -40 diamonds; reading each as 0\n"},
                      StoredCountsCase{
                          "AllNegative", Record(-1, -2, -3, MIN), Record(0, 0, 0, 0),
                          "tilefall: the saved progress holds -1 as the best score, -2 lives, -3 diamonds, -2147483648 "
                          "rubies; reading each as 0\n"}),
    [](const auto& p) { return std::string(p.param.name); });

// A player whose gems are at the top collects the day's gift through the
// gift panel's own buttons.
TEST(CountsInAGame, AGiftOnTopOfTheMostGemsKeepsTheMost) {
  // The process id keeps test processes running at the same time out of each other's directory.
  const fs::path dir = fs::temp_directory_path() / ("tilefall-counts-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string prefs = (dir / "prefs.json").string();
  // The first day's gift is 10 diamonds, so a start of MAX - 7 would pass the top by 3. The
  // temporary stream closes at the end of the statement, so the file is complete before the game
  // reads it.
  std::ofstream(prefs) << PrefsToText({{"GameDataInitialized", 1}, {"GameData", Record(0, 0, MAX - 7, MAX)}});
  // The first click opens the gift panel from the menu and the second collects. The waits let the
  // screens settle before each click, and state prints the JSON parsed below.
  std::ofstream(dir / "script.txt") << "wait 3.3\nclick 270 140\nwait 0.7\nclick 270 310\nwait 0.5\nstate\nquit\n";
  tf::StringOut out, err;
  ASSERT_EQ(app::RunTilefall({"--headless", "--seed", "1", "--date", "2026-03-02T10:00:00", "--prefs", prefs,
                              "--script", (dir / "script.txt").string()},
                             out, err),
            0)
      << err.str();
  const auto state = nlohmann::json::parse(out.str());
  EXPECT_EQ(state["giftAvailable"], false);  // collected
  EXPECT_EQ(state["gems"], nlohmann::json::array({MAX, MAX}));
  std::ifstream in(prefs);
  std::stringstream ss;
  ss << in.rdbuf();
  // The file is read again from disk, since the printed state alone would not show that the capped
  // count was saved.
  EXPECT_EQ(std::get<std::string>(ParsePrefsText(ss.str()).value().at("GameData")), Record(0, 0, MAX, MAX));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tf::test
