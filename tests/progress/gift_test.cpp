// The daily gift calendar: its dates, its status text, and the panel in the
// real interface scene on a set local date.
#include <gmock/gmock.h>

#include "engine/LocalClock.h"
#include "foundation/GameEvents.h"
#include "foundation/InterfaceEvents.h"
#include "foundation/StoreEvents.h"
#include "progress/DayMonth.h"
#include "progress/GiftController.h"
#include "progress/GiftViews.h"
#include "progress/StoreController.h"
#include "support/CaseNames.h"
#include "support/GameTest.h"

namespace tf::test {
namespace {

using namespace std::chrono;
using ::testing::ElementsAre;

// The month and day are unsigned because the std::chrono constructors take them so. local_days
// turns the calendar date into a count of days with no time zone attached.
LocalDay Day(int y, unsigned m, unsigned d) {
  return local_days{year{y} / month{m} / day{d}};
}

// The text has two digits for the day and two for the month but no year, so today decides the
// year: "0503" read on 23 December 2026 is 5 March 2026. A read of nullopt means the text must be
// refused.
struct DateCase {
  const char* text;
  LocalDay today;
  std::optional<LocalDay> read;
};

class DayMonthText : public ::testing::TestWithParam<DateCase> {};

TEST_P(DayMonthText, ReadsTheMostRecentSuchDayNotAfterToday) {
  const DateCase& c = GetParam();
  EXPECT_EQ(ParseDayMonth(c.text, c.today), c.read);
  // Writing the day back must give the same four digits, leading zeros included, so the stored
  // form stays stable. A refused text has no day to write.
  if (c.read) {
    EXPECT_EQ(FormatDayMonth(*c.read), c.text);
  }
}

// The refused texts fail in different ways: 31 April does not exist, "0013" has day 0 and month
// 13, "1a04" holds a letter, and "503" and " 0503" are not four characters long.
INSTANTIATE_TEST_SUITE_P(Dates, DayMonthText,
                         ::testing::Values(DateCase{"0503", Day(2026, 12, 23), Day(2026, 3, 5)},
                                           DateCase{"2312", Day(2026, 12, 23), Day(2026, 12, 23)},
                                           // Across the turn of the year: December read in January is last year's.
                                           DateCase{"3112", Day(2027, 1, 1), Day(2026, 12, 31)},
                                           // 29 February: the last leap year's, not one ahead or one that is not.
                                           DateCase{"2902", Day(2027, 3, 1), Day(2024, 2, 29)},
                                           DateCase{"2902", Day(2028, 2, 28), Day(2024, 2, 29)},
                                           DateCase{"2902", Day(2028, 2, 29), Day(2028, 2, 29)},
                                           DateCase{"3104", Day(2026, 12, 23), std::nullopt},
                                           DateCase{"0013", Day(2026, 12, 23), std::nullopt},
                                           DateCase{"0000", Day(2026, 12, 23), std::nullopt},
                                           DateCase{"1a04", Day(2026, 12, 23), std::nullopt},
                                           DateCase{"503", Day(2026, 12, 23), std::nullopt},
                                           DateCase{" 0503", Day(2026, 12, 23), std::nullopt}),
                         CaseNumbers());

TEST(GiftsMap, GrowsBySlotAfterTheLastBarAndSkipsPiecesItDidNotWrite) {
  using S = GiftStatus;
  // Three entries plus the empty piece after the last bar make four slots, and the empty piece
  // counts as Available.
  std::vector<GiftStatus> slots = GiftController::ParseGiftsMap("0-1|1-0|2-0|");
  EXPECT_THAT(slots, ElementsAre(S::Taken, S::Available, S::Available, S::Available));
  slots[1] = S::Taken;
  // Writing ends each slot with a bar, so reading this text again would give five slots. The map
  // gains one slot with each round of reading and writing.
  EXPECT_EQ(GiftController::GiftsMapText(slots), "0-1|1-1|2-0|3-0|");
  // Another slot's number, a sign, a status not 0 or 1: left Available.
  EXPECT_THAT(GiftController::ParseGiftsMap("0-1|5-1|2-1|+3-1|4-2|5-1"),
              ElementsAre(S::Taken, S::Available, S::Taken, S::Available, S::Available, S::Taken));
  // An empty text is still one piece, so it gives one slot.
  EXPECT_THAT(GiftController::ParseGiftsMap(""), ElementsAre(S::Available));
}

// The game started on a given local date with the given stored keys.
class Gifts : public GameTest {
 protected:
  // The text in now must be one that LocalClock can parse, since the result is dereferenced at
  // once. The clock is set before the test body runs its first frames, in which the tests expect
  // the calendar to start.
  Gifts(PrefMap saved, const char* now) : GameTest(std::move(saved)) { LocalClock::Set(*LocalClock::Parse(now)); }
  // The set date is shared state outside the fixture, so it is undone here to keep it from
  // reaching later tests.
  ~Gifts() override { LocalClock::UseSystemTime(); }
  GiftController& Calendar() { return Find<GiftController>("GiftController"); }
  GameObject& Panel() { return Calendar().gameObject(); }
  // Walks down from the panel one child per path segment: "Regular/Day1/Day" goes to Regular, then
  // Day1, then Day. Each segment must name an existing child. Inactive children are found too,
  // which the checks on hidden views rely on.
  GameObject& View(const char* path) {
    GameObject* g = &Panel();
    std::string rest = path;
    for (size_t slash; (slash = rest.find('/')) != std::string::npos; rest = rest.substr(slash + 1)) {
      g = g->FindChild(rest.substr(0, slash));
    }
    return *g->FindChild(rest);
  }
  std::string TextOf(const char* path) { return View(path).GetComponent<Text>()->text; }
  // Call this after the start-up frames and before reading the views' texts, which are filled
  // while these frames run.
  void OpenPanel() {
    Calendar().EnableDailyGifts();
    Frames(8);  // one day view per frame
  }
  // The marker tells a key that was never written, or was deleted, from one that holds an empty
  // string.
  std::string Stored(const char* key) { return PlayerPrefs::HasKey(key) ? PlayerPrefs::GetString(key) : "(absent)"; }
};

class FirstStart : public Gifts {
 protected:
  FirstStart() : Gifts({}, "2026-06-10T21:15:30") {}
};

TEST_F(FirstStart, StartsAStreakTodayAndCollectsTheFirstGift) {
  Seconds(0.5);
  // Start-up alone stores the start of the streak, as day and month. The collect date and the map
  // stay unwritten until a gift is taken.
  EXPECT_EQ(Stored("startStreakDate"), "1006");
  EXPECT_EQ(Stored("lastColletDate"), "(absent)");
  EXPECT_EQ(Stored("giftsMap"), "(absent)");
  // Days count from 0 here, while the views are named from 1, so day 0 is shown by Day1.
  EXPECT_EQ(Calendar().currentDay(), 0);
  EXPECT_EQ(Calendar().gifts().size(), 8u);  // the default's seven entries and the piece after its last bar
  EXPECT_TRUE(Calendar().IsTodaysGiftWaiting());

  OpenPanel();
  // Midnight less 21:15:30 leaves 2 hours, 44 minutes and 30 seconds.
  EXPECT_EQ(TextOf("Regular/Countdown"), "02:44:30");
  Seconds(1);
  EXPECT_EQ(TextOf("Regular/Countdown"), "02:44:29");
  EXPECT_TRUE(View("Regular/Collect").activeSelf());
  EXPECT_FALSE(View("Regular/ReturnTomorrow").activeSelf());
  EXPECT_EQ(TextOf("Regular/Day1/Day"), "TODAY");
  EXPECT_EQ(TextOf("Regular/Day2/Day"), "DAY 2");
  EXPECT_TRUE(View("Regular/Day1/Selected").activeSelf());
  EXPECT_FALSE(View("Regular/Day2/Selected").activeSelf());
  EXPECT_EQ(View("Regular/Day1/Amount").GetComponent<Text>()->color, (Color{1, 191 / 255.0f, 0, 1}));
  EXPECT_EQ(TextOf("Regular/Today/Amount"), "x10");

  // The listeners share one list so that the order between different events is checked, not just
  // that each one came.
  std::vector<std::string> seen;
  StoreEvents::UpdateGemsEvent.AddListener([&](const UpdateGemsData& d) {
    seen.push_back("gems " + std::to_string(d.gemDelta) + "," + std::to_string(d.gemIndex));
  });
  GameEvents::InterfaceParticlesEvent.AddListener(
      [&](InterfaceParticleType t) { seen.push_back("particles " + std::to_string(static_cast<int>(t))); });
  InterfaceEvents::GiftCollectedEvent.AddListener([&] { seen.push_back("collected"); });
  Calendar().CollectGift();
  // The credit of 10 at gem index 0 matches the "x10" shown for today, and the collected event
  // comes last.
  EXPECT_THAT(seen, ElementsAre("gems 10,0", "particles 2", "particles 0", "collected"));
  // The text has eight entries, one for each slot counted above, and only slot 0 has changed to 1.
  EXPECT_EQ(Stored("giftsMap"), "0-1|1-0|2-0|3-0|4-0|5-0|6-0|7-0|");
  EXPECT_EQ(Stored("lastColletDate"), "1006");
  // The credit is stored with the calendar.
  EXPECT_EQ(Stored("GameData"), R"({"skinIndex":0,"maxScore":0,"lifeAmount":0,"jewelsAmount":[10,0]})");
  EXPECT_FALSE(Calendar().IsTodaysGiftWaiting());
  EXPECT_FALSE(View("Regular/Collect").activeSelf());
  EXPECT_FALSE(View("Regular/Today").activeSelf());
  EXPECT_TRUE(View("Regular/ReturnTomorrow").activeSelf());

  Calendar().CollectGift();  // already taken: nothing
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(GameData::GetSerializedInstance().jewelsAmount[0], 10);
}

// The streak began on 10 June and the gift of 11 June was taken, so 12 June is day 2 with no day
// missed. The clock starts ten seconds before midnight.
class ThirdDay : public Gifts {
 protected:
  ThirdDay()
      : Gifts(
            {{"startStreakDate", "1006"}, {"lastColletDate", "1106"}, {"giftsMap", "0-1|1-1|2-0|3-0|4-0|5-0|6-0|7-0|"}},
            "2026-06-12T23:59:50") {}
};

TEST_F(ThirdDay, ShowsTheThirdGiftAsTodaysInPortugueseAndCountsPastMidnight) {
  Seconds(0.5);
  EXPECT_EQ(Calendar().currentDay(), 2);
  // The language is set before the panel opens, so that the day views are filled in Portuguese.
  MainAssets::I().gameSettings->language = Language::PT;
  OpenPanel();
  EXPECT_EQ(TextOf("Regular/Day3/Day"), "HOJE");
  EXPECT_EQ(TextOf("Regular/Day4/Day"), "DIA 4");
  EXPECT_EQ(TextOf("Regular/Day4/Amount"), "x5");
  EXPECT_EQ(TextOf("Regular/Day7/Day"), "DIA 7");
  EXPECT_EQ(TextOf("Regular/Today/Amount"), "x20");
  Seconds(15);  // the panel stays open past midnight: time since midnight, no sign
  // Ten of the fifteen seconds lead up to midnight, and the other five are shown as time past it.
  EXPECT_EQ(TextOf("Regular/Countdown"), "00:00:05");
  // The date is now 13 June, but the open calendar keeps the day it worked out at start-up.
  EXPECT_EQ(Calendar().currentDay(), 2);
}

// The name becomes part of the test's name, so it must be unique and free of spaces and
// punctuation.
struct LaterStart {
  const char* name;
  const char* lastCollect;
  const char* now;
  int day;                // today's streak day
  const char* startDate;  // stored after start-up
};

// Gifts is already a test fixture, so only the parameter interface is added. GetParam is static
// and set before the fixture is built, so it can be used in the call to the base constructor.
class StreakOnLaterStart : public Gifts, public ::testing::WithParamInterface<LaterStart> {
 protected:
  StreakOnLaterStart()
      : Gifts({{"startStreakDate", "3012"},
               {"lastColletDate", GetParam().lastCollect},
               {"giftsMap", "0-1|1-0|2-0|3-0|4-0|5-0|6-0|7-0|"}},
              GetParam().now) {}
};

TEST_P(StreakOnLaterStart, CountsCalendarDays) {
  Seconds(0.5);
  EXPECT_EQ(Calendar().currentDay(), GetParam().day);
  EXPECT_EQ(Stored("startStreakDate"), GetParam().startDate);
  // Day 0 on these later starts means the old streak was dropped: its collect date and map are
  // deleted, and the default gifts return with their eight slots.
  if (GetParam().day == 0) {
    EXPECT_EQ(Stored("lastColletDate"), "(absent)");
    EXPECT_EQ(Stored("giftsMap"), "(absent)");
    EXPECT_EQ(Calendar().gifts().size(), 8u);
  }
}

// The streak starts on 30 December. One second into the 31st is already day 1, because dates count
// and not 24-hour spans. On 1 January a last collect on the 30th leaves the 31st missed, so a new
// streak starts. In the last case the gift was taken the day before, yet the start lies 61 days
// back, beyond the seven days, so the streak restarts too.
INSTANTIATE_TEST_SUITE_P(
    Days, StreakOnLaterStart,
    ::testing::Values(LaterStart{"NextDayJustAfterMidnight", "3012", "2026-12-31T00:00:01", 1, "3012"},
                      LaterStart{"AcrossTheTurnOfTheYear", "3112", "2027-01-01T08:00:00", 2, "3012"},
                      LaterStart{"ADayMissedEndsIt", "3012", "2027-01-01T08:00:00", 0, "0101"},
                      LaterStart{"AStartLongerAgoThanTheCalendarEndsIt", "2802", "2027-03-01T08:00:00", 0, "0103"}),
    [](const ::testing::TestParamInfo<LaterStart>& param) { return std::string(param.param.name); });

// From 10 to 16 June is six days, so today is day 6, the seventh gift, with the six before it
// taken. The 7 diamonds in the wallet show whether the skin gift touches it.
class LastDay : public Gifts {
 protected:
  LastDay()
      : Gifts({{"startStreakDate", "1006"},
               {"lastColletDate", "1506"},
               {"giftsMap", "0-1|1-1|2-1|3-1|4-1|5-1|6-0|7-0|"},
               {"GameDataInitialized", 1},
               {"GameData", R"({"skinIndex":0,"maxScore":0,"lifeAmount":0,"jewelsAmount":[7,0]})"}},
              "2026-06-16T10:00:00") {}
};

TEST_F(LastDay, TheSkinGiftGrantsThePumpkinAndClosesTheCalendar) {
  Seconds(0.5);
  ASSERT_EQ(Calendar().currentDay(), 6);
  OpenPanel();
  // A skin has no currency, so that image is made fully transparent and the prize image carries
  // the skin's sprite.
  EXPECT_EQ(View("Regular/Today/Currency").GetComponent<Image>()->color, (Color{0, 0, 0, 0}));
  EXPECT_EQ(View("Regular/Today/Prize").GetComponent<Image>()->sprite,
            MainAssets::I().GetSpriteForImage(GiftType::Skin));
  std::vector<int> unlocked;
  int gemEvents = 0;
  StoreEvents::SkinUnlockEvent.AddListener([&](int i) { unlocked.push_back(i); });
  StoreEvents::UpdateGemsEvent.AddListener([&](const UpdateGemsData&) { ++gemEvents; });
  Calendar().CollectGift();
  EXPECT_THAT(unlocked, ElementsAre(5));
  EXPECT_EQ(gemEvents, 0);
  EXPECT_EQ(PlayerPrefs::GetInt("hasTakenSkin"), 1);
  EXPECT_EQ(Find<StoreController>("StoreController").StatusOf(5), ItemStatus::Bought);
  // The granted skin is also the one now worn, and the diamonds remain 7.
  EXPECT_EQ(Stored("GameData"), R"({"skinIndex":5,"maxScore":0,"lifeAmount":0,"jewelsAmount":[7,0]})");
  EXPECT_TRUE(View("Taken").activeSelf());
  EXPECT_FALSE(View("Regular").activeSelf());
}

// Only the closing key is stored, without any streak dates, so a calendar that ignored it would
// start a new streak on this day.
class Closed : public Gifts {
 protected:
  Closed() : Gifts({{"hasTakenSkin", 1}}, "2026-06-20T10:00:00") {}
};

TEST_F(Closed, TheCalendarReadsAndStoresNothing) {
  Seconds(0.5);
  EXPECT_TRUE(Calendar().calendarClosed());
  EXPECT_EQ(Stored("startStreakDate"), "(absent)");
  EXPECT_FALSE(Calendar().IsTodaysGiftWaiting());
  OpenPanel();
  Calendar().CollectGift();
  EXPECT_EQ(Stored("giftsMap"), "(absent)");
  EXPECT_TRUE(View("Taken").activeSelf());
  EXPECT_FALSE(View("Regular").activeSelf());
}

}  // namespace
}  // namespace tf::test
