// The gift calendar in a game that stays open: nights spent in the
// background with game time stopped, and a panel left open past midnight.
// The device's clock is the test's; everything else is clicked on the real
// screens.
#include <gmock/gmock.h>

#include "content/StoreItems.h"
#include "engine/LocalClock.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progress/GiftController.h"
#include "support/GameTest.h"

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

}  // namespace
}  // namespace tf::test
