// The daily gift over several starts of the game on real calendar days, as
// a player meets it: each start is a whole run of the program on its own
// date, sharing one preference file.
#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/Runner.h"
#include "engine/PlayerPrefs.h"

namespace tf::test {
namespace {

namespace fs = std::filesystem;

struct Start {
  const char* date;
  bool collect;
  int day;       // today's streak day shown
  int diamonds;  // after the start
  int rubies;
};

class GiftStreak : public ::testing::Test {
 protected:
  GiftStreak() {
    dir = fs::temp_directory_path() / ("tilefall-gifts-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    prefs = (dir / "prefs.json").string();
    // Clocks go back an hour on 25 October here and on 29 March forward.
    const char* tz = std::getenv("TZ");
    savedTz = tz ? tz : "";
    hadTz = tz != nullptr;
    ::setenv("TZ", "Europe/Lisbon", 1);
    ::tzset();
  }
  ~GiftStreak() override {
    if (hadTz)
      ::setenv("TZ", savedTz.c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
    fs::remove_all(dir);
  }

  // One start of the game: opens the gift panel, collects if asked, quits.
  // The date comes from the command line or, every other start, from the
  // script's first line; returns the state after the panel opened and at
  // the end.
  std::pair<nlohmann::json, nlohmann::json> Play(const Start& s, bool dateFromScript) {
    std::string script = dateFromScript ? std::string("date ") + s.date + "\n" : "";
    script += "wait 3.3\ncall GiftController.EnableDailyGifts\nwait 0.2\nstate\n";
    if (s.collect) script += "call GiftController.CollectGift\n";
    script += "wait 0.2\nstate\nquit\n";
    std::ofstream(dir / "script.txt") << script;
    std::vector<std::string> args{
        "--headless", "--seed", "2", "--prefs", prefs, "--script", (dir / "script.txt").string()};
    if (!dateFromScript) args.insert(args.end(), {"--date", s.date});
    tf::StringOut out, err;
    EXPECT_EQ(app::RunTilefall(args, out, err), 0) << err.str();
    std::istringstream lines(out.str());
    std::string opened, ended;
    std::getline(lines, opened);
    std::getline(lines, ended);
    return {nlohmann::json::parse(opened), nlohmann::json::parse(ended)};
  }
  PrefMap Stored() {
    std::ifstream in(prefs);
    std::stringstream ss;
    ss << in.rdbuf();
    return ParsePrefsText(ss.str()).value_or(PrefMap{});
  }
  void PlayAll(const std::vector<Start>& starts) {
    for (size_t i = 0; i < starts.size(); ++i) {
      const Start& s = starts[i];
      SCOPED_TRACE(s.date);
      const auto [opened, ended] = Play(s, i % 2 == 1);
      EXPECT_EQ(opened["giftDay"], s.day);
      EXPECT_EQ(opened["giftAvailable"], true);
      EXPECT_EQ(ended["giftAvailable"], !s.collect);
      EXPECT_EQ(ended["gems"], nlohmann::json::array({s.diamonds, s.rubies}));
      // The calendar closes with its last gift, in the same session.
      EXPECT_EQ(ended["giftClosed"], s.collect && s.day + 1 == 7);
    }
  }

  fs::path dir;
  std::string prefs;
  std::string savedTz;
  bool hadTz = false;
};

TEST_F(GiftStreak, CountsCalendarDaysAcrossTheChangeOfClocksAndEndsAfterAMissedDay) {
  PlayAll({{"2026-10-23T22:00:00", true, 0, 10, 0},
           {"2026-10-24T23:30:00", true, 1, 10, 3},
           {"2026-10-25T00:30:00", true, 2, 30, 3},  // the night the clocks go back: a day of 25 hours
           {"2026-10-26T07:00:00", true, 3, 30, 8},
           {"2026-10-27T20:00:00", false, 4, 30, 8},  // opened, not collected: today's gift is still there
           {"2026-10-28T09:00:00", true, 0, 40, 8},   // ... but the day after, the streak has ended
           {"2026-10-29T09:00:00", true, 1, 40, 11},
           {"2026-10-31T09:00:00", false, 0, 40, 11}});  // a whole day missed: a new streak from today
  const PrefMap stored = Stored();
  EXPECT_EQ(std::get<std::string>(stored.at("startStreakDate")), "3110");
  EXPECT_EQ(stored.count("lastColletDate"), 0u);
  EXPECT_EQ(stored.count("giftsMap"), 0u);
}

TEST_F(GiftStreak, AWeekOverTheTurnOfTheYearEndsWithThePumpkinAndACalendarClosedForGood) {
  PlayAll({{"2026-12-28T10:00:00", true, 0, 10, 0},
           {"2026-12-29T10:00:00", true, 1, 10, 3},
           {"2026-12-30T10:00:00", true, 2, 30, 3},
           {"2026-12-31T23:59:00", true, 3, 30, 8},
           {"2027-01-01T00:01:00", true, 4, 65, 8},
           {"2027-01-02T10:00:00", true, 5, 65, 16},
           {"2027-01-03T10:00:00", true, 6, 65, 16}});
  PrefMap stored = Stored();
  EXPECT_EQ(std::get<int>(stored.at("hasTakenSkin")), 1);
  EXPECT_EQ(std::get<std::string>(stored.at("storeItems")), "0-1|1-0|2-0|3-0|4-0|5-1|6-0|");
  EXPECT_EQ(std::get<std::string>(stored.at("GameData")),
            R"({"skinIndex":5,"maxScore":0,"lifeAmount":0,"jewelsAmount":[65,16]})");

  const auto [opened, ended] = Play({"2027-01-04T10:00:00", true, 0, 65, 16}, false);
  EXPECT_EQ(opened["giftClosed"], true);
  EXPECT_EQ(opened["giftAvailable"], false);
  EXPECT_EQ(ended["gems"], nlohmann::json::array({65, 16}));
  EXPECT_EQ(opened["skinIndex"], 5);
  const PrefMap after = Stored();
  EXPECT_EQ(after.at("startStreakDate"), stored.at("startStreakDate"));
  EXPECT_EQ(after.at("giftsMap"), stored.at("giftsMap"));
}

}  // namespace
}  // namespace tf::test
