// The gift calendar in a game that stays open: nights spent in the
// background with game time stopped, and a panel left open past midnight.
// The device's clock is the test's; everything else is clicked on the real
// screens.
#include <gmock/gmock.h>

#include <cstdlib>
#include <ctime>
#include <optional>

#include "content/StoreItems.h"
#include "engine/LocalClock.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progress/GiftController.h"
#include "support/GameTest.h"
#include "support/UnderNode.h"

namespace tf::test {
namespace {

class OpenOverNight : public GameTest {
 protected:
  explicit OpenOverNight(PrefMap saved = {}) : GameTest(std::move(saved)) {
    LocalClock::UseDeviceClock([this] { return device; });
    LocalClock::UseSystemTime();
  }
  ~OpenOverNight() override {
    LocalClock::UseDeviceClock({});
    LocalClock::UseSystemTime();
  }

  // A left click at (x, y) in pixels of the 540 x 960 screen, y up.
  void Click(float x, float y) {
    Engine::Current().Input().InjectMouseDown(0, {x, y});
    Frames(1);
  }
  void OpenGifts() {
    Click(270, 140);  // the menu's daily gift
    Seconds(0.8);
  }
  void Collect() { Click(270, 310); }
  void CloseGifts() {
    Click(270, 100);
    Seconds(0.8);
  }
  // The window goes to the background for `hours`: its game time stands
  // still while the device's clock runs on.
  void Background(int hours) {
    Application::NotifyPause(true);
    device += std::chrono::hours(hours);
    Application::NotifyPause(false);
  }

  GameObject& View(const char* path) {
    GameObject* g = GameObject::Find("Gift");
    std::string rest = path;
    for (size_t slash; (slash = rest.find('/')) != std::string::npos; rest = rest.substr(slash + 1)) {
      g = g->FindChild(rest.substr(0, slash));
    }
    return *g->FindChild(rest);
  }
  std::string TextOf(const char* path) { return View(path).GetComponent<Text>()->text; }
  std::string Stored(const char* key) { return PlayerPrefs::HasKey(key) ? PlayerPrefs::GetString(key) : "(absent)"; }
  std::array<std::int32_t, 2> Gems() { return GameData::GetSerializedInstance().jewelsAmount; }

  LocalTime device = *LocalClock::Parse("2026-06-10T22:00:00");
};

TEST_F(OpenOverNight, EachMorningOffersThatDaysGiftAndTheStreakRunsOn) {
  Seconds(3.5);
  OpenGifts();
  EXPECT_EQ(TextOf("Regular/Day1/Day"), "TODAY");
  EXPECT_EQ(TextOf("Regular/Countdown"), "02:00:00");
  Collect();
  EXPECT_EQ(Stored("lastColletDate"), "1006");
  EXPECT_THAT(Gems(), ::testing::ElementsAre(10, 0));
  CloseGifts();

  Background(10);  // 08:00 on 11 June
  OpenGifts();
  EXPECT_EQ(TextOf("Regular/Day1/Day"), "DAY 1");
  EXPECT_EQ(TextOf("Regular/Day2/Day"), "TODAY");
  // Yesterday's view is back to its plain look; today's is highlighted.
  EXPECT_FALSE(View("Regular/Day1/Selected").activeSelf());
  EXPECT_EQ(View("Regular/Day1/Day").GetComponent<Text>()->color, (Color{1, 1, 1, 1}));
  EXPECT_TRUE(View("Regular/Day2/Selected").activeSelf());
  EXPECT_TRUE(View("Regular/Collect").activeSelf());
  EXPECT_EQ(TextOf("Regular/Countdown"), "16:00:00");
  Collect();
  EXPECT_EQ(Stored("lastColletDate"), "1106");
  EXPECT_EQ(Stored("startStreakDate"), "1006");
  EXPECT_THAT(Gems(), ::testing::ElementsAre(10, 3));
  CloseGifts();

  Background(24);  // 08:00 on 12 June: the streak still runs
  OpenGifts();
  EXPECT_EQ(TextOf("Regular/Day3/Day"), "TODAY");
  Collect();
  EXPECT_EQ(Stored("lastColletDate"), "1206");
  EXPECT_EQ(Stored("giftsMap"), "0-1|1-1|2-1|3-0|4-0|5-0|6-0|7-0|8-0|9-0|");
  EXPECT_THAT(Gems(), ::testing::ElementsAre(30, 3));
}

TEST_F(OpenOverNight, APanelOpenPastMidnightGivesYesterdaysGiftAndTheNextOpeningTodays) {
  device = *LocalClock::Parse("2026-06-10T23:59:00");
  Seconds(3.5);
  OpenGifts();
  device += std::chrono::seconds(65);  // 00:00:05 on 11 June, the panel still open
  Collect();
  EXPECT_EQ(Stored("lastColletDate"), "1006");  // the day whose gift it was
  EXPECT_THAT(Gems(), ::testing::ElementsAre(10, 0));
  CloseGifts();
  OpenGifts();
  EXPECT_EQ(TextOf("Regular/Day2/Day"), "TODAY");
  Collect();
  EXPECT_EQ(Stored("lastColletDate"), "1106");
  EXPECT_THAT(Gems(), ::testing::ElementsAre(10, 3));
}

class SkinDayMissed : public OpenOverNight {
 protected:
  SkinDayMissed()
      : OpenOverNight({{"startStreakDate", "1006"},
                       {"lastColletDate", "1506"},
                       {"giftsMap", "0-1|1-1|2-1|3-1|4-1|5-1|6-0|7-0|"}}) {
    device = *LocalClock::Parse("2026-06-16T20:00:00");
  }
};

TEST_F(SkinDayMissed, TheSeventhDayShowsThePumpkinItGives) {
  Seconds(3.5);
  OpenGifts();
  ASSERT_EQ(TextOf("Regular/Day7/Day"), "TODAY");
  // The picture as the store shows the skin: its name and its colour.
  const Image& prize = *View("Regular/Today/Prize").GetComponent<Image>();
  const Sprite pumpkin = *content::StoreItems().at(GiftController::PUMPKIN_INDEX).sprite;
  EXPECT_EQ(prize.sprite->name, pumpkin.name);
  EXPECT_EQ((Color{prize.color.r * prize.sprite->tint.r, prize.color.g * prize.sprite->tint.g,
                   prize.color.b * prize.sprite->tint.b, 1}),
            (Color{pumpkin.tint.r, pumpkin.tint.g, pumpkin.tint.b, 1}));
}

TEST_F(SkinDayMissed, TheNextDayBeginsAStreakWithItsFirstGiftInThePlainLook) {
  Seconds(3.5);
  OpenGifts();
  EXPECT_EQ(TextOf("Regular/Day7/Day"), "TODAY");
  EXPECT_EQ(View("Regular/Today/Currency").GetComponent<Image>()->color, (Color{0, 0, 0, 0}));
  CloseGifts();

  Background(14);  // 10:00 on 17 June, the pumpkin not taken
  OpenGifts();
  EXPECT_EQ(Stored("startStreakDate"), "1706");
  EXPECT_EQ(Stored("giftsMap"), "(absent)");
  EXPECT_EQ(TextOf("Regular/Day1/Day"), "TODAY");
  EXPECT_EQ(TextOf("Regular/Today/Amount"), "x10");
  EXPECT_EQ(View("Regular/Today/Currency").GetComponent<Image>()->color, (Color{1, 1, 1, 1}));
  EXPECT_EQ(View("Regular/Today/Prize").GetComponent<Image>()->sprite->name, "diamond");
}

// A date sequence: the game's gift panel opened at 10:00 on each day in turn,
// the gift collected whenever it is offered.
struct CalendarCase {
  const char* name;
  PrefMap saved;
  std::vector<const char*> days;
  std::array<std::int32_t, 2> gems;  // paid in all
  const char* lastCollect;           // stored at the end, "ddMM" and full
  const char* lastCollectFull;
  const char* zone = nullptr;  // the device's time zone, when it matters
  friend void PrintTo(const CalendarCase& c, std::ostream* os) { *os << c.name; }
};

class Calendar : public OpenOverNight, public ::testing::WithParamInterface<CalendarCase> {
 protected:
  Calendar() : OpenOverNight(GetParam().saved) {
    if (const char* zone = GetParam().zone) {
      if (const char* was = std::getenv("TZ")) oldZone_ = was;
      ::setenv("TZ", zone, 1);
      ::tzset();
    }
  }
  ~Calendar() override {
    if (!GetParam().zone) return;
    if (oldZone_) {
      ::setenv("TZ", oldZone_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }
  std::optional<std::string> oldZone_;
};

TEST_P(Calendar, PaysEachDayOnceAndCountsTheDaysTheDeviceLived) {
  if (GetParam().zone) TF_SKIP_UNDER_NODE("the page's time zone is the browser's");
  device = *LocalClock::Parse(std::string(GetParam().days.front()) + "T10:00:00");  // the game starts that day
  Seconds(3.5);
  for (const char* day : GetParam().days) {
    device = *LocalClock::Parse(std::string(day) + "T10:00:00");
    OpenGifts();
    Collect();
    CloseGifts();
  }
  EXPECT_THAT(Gems(), ::testing::ElementsAreArray(GetParam().gems));
  EXPECT_EQ(Stored("lastColletDate"), GetParam().lastCollect);
  EXPECT_EQ(Stored("lastCollectFullDate"), GetParam().lastCollectFull);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, Calendar,
    ::testing::Values(
        CalendarCase{"Daily", {}, {"2026-06-10", "2026-06-11", "2026-06-12"}, {30, 3}, "1206", "2026-06-12"},
        // The clock moved back: nothing paid, nothing changed, until the
        // calendar passes the last collection again.
        CalendarCase{"BackADay",
                     {},
                     {"2026-06-10", "2026-06-11", "2026-06-10", "2026-06-11", "2026-06-12"},
                     {30, 3},
                     "1206",
                     "2026-06-12"},
        CalendarCase{"BackAWeek",
                     {},
                     {"2026-06-10", "2026-06-11", "2026-06-04", "2026-06-05", "2026-06-12"},
                     {30, 3},
                     "1206",
                     "2026-06-12"},
        CalendarCase{
            "BackAYear", {}, {"2026-06-10", "2025-06-10", "2025-06-11", "2026-06-11"}, {10, 3}, "1106", "2026-06-11"},
        // A year's gap breaks the streak, and the same date a year later
        // has its own gift.
        CalendarCase{"ForwardAYearAndADay", {}, {"2026-06-10", "2027-06-11"}, {20, 0}, "1106", "2027-06-11"},
        CalendarCase{"ForwardAYear", {}, {"2026-06-10", "2027-06-10"}, {20, 0}, "1006", "2027-06-10"},
        // Samoa left out 30 December 2011: the 31st came the day after the 29th.
        CalendarCase{"SkippedDay", {}, {"2011-12-29", "2011-12-31"}, {10, 3}, "3112", "2011-12-31", "Pacific/Apia"},
        // A file of an older game, "ddMM" only: the most recent such days.
        CalendarCase{"OldFile",
                     {{"startStreakDate", std::string("1006")},
                      {"lastColletDate", std::string("1106")},
                      {"giftsMap", std::string("0-1|1-1|2-0|3-0|4-0|5-0|6-0|7-0|")}},
                     {"2026-06-12"},
                     {20, 0},
                     "1206",
                     "2026-06-12"},
        CalendarCase{"OldFileOverNewYear",
                     {{"startStreakDate", std::string("2912")},
                      {"lastColletDate", std::string("3112")},
                      {"giftsMap", std::string("0-1|1-1|2-1|3-0|4-0|5-0|6-0|7-0|")}},
                     {"2027-01-01"},
                     {0, 5},
                     "0101",
                     "2027-01-01"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(OpenOverNight, TheStreaksStartIsStoredWithItsYearAtTheFirstCollection) {
  Seconds(3.5);
  OpenGifts();
  EXPECT_EQ(Stored("startStreakFullDate"), "2026-06-10");
  Collect();
  EXPECT_EQ(Stored("startStreakFullDate"), "2026-06-10");
  EXPECT_EQ(Stored("lastCollectFullDate"), "2026-06-10");
  CloseGifts();
  device = *LocalClock::Parse("2026-06-09T10:00:00");  // moved back: the gift shows as collected
  OpenGifts();
  EXPECT_EQ(TextOf("Regular/Day1/Day"), "TODAY");
  EXPECT_FALSE(View("Regular/Collect").activeSelf());
  EXPECT_EQ(Stored("startStreakDate"), "1006");
}

}  // namespace
}  // namespace tf::test
