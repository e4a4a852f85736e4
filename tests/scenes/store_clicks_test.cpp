// The store and the restart panel as a player meets them: left clicks on
// the real screens of a 540 x 960 window (pixels, y up), in orders a player
// could make them, out-of-order ones included.
#include <gmock/gmock.h>

#include <random>
#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "foundation/GameEvents.h"
#include "foundation/StoreEvents.h"
#include "progress/GemsController.h"
#include "progress/StoreController.h"
#include "support/GameTest.h"

namespace tf::test {
namespace {

struct Spot {
  float x, y;
  const char* name;
};
// The controls, where a player sees them.
const Spot kStore{270, 80, "STORE"};   // on the menu
const Spot kClose{270, 100, "CLOSE"};  // the store's
const Spot kPrevious{70, 610, "<"};    // the carousel's arrows
const Spot kForward{470, 610, ">"};
const Spot kBuy{270, 350, "BUY"};      // the offer's button: a skin's BUY or PUT ON, or the life's BUY
const Spot kSkins{170, 240, "SKINS"};  // the offer switch, on the row where the life's
const Spot kLives{370, 240, "LIVES"};  // buy button stood when both offers shared the screen
const Spot kYes{180, 450, "YES"};      // the question's answers
const Spot kNo{360, 450, "NO"};
const Spot kContinue{270, 405, "CONTINUE"};  // the restart panel's
const Spot kRestart{270, 220, "TAP TO RESTART"};

constexpr int kLifePrice = 15;
constexpr int kSkinPrices[] = {0, 60, 90, 140, 180, 0, 300};

PrefMap Saved(int diamonds, int rubies, int lives, const char* storeItems = nullptr) {
  PrefMap m{{"GameDataInitialized", 1},
            {"GameData", R"({"skinIndex":0,"maxScore":0,"lifeAmount":)" + std::to_string(lives) +
                             R"(,"jewelsAmount":[)" + std::to_string(diamonds) + "," + std::to_string(rubies) + "]}"}};
  if (storeItems) m.emplace("storeItems", std::string(storeItems));
  return m;
}

class Clicks : public GameTest {
 protected:
  explicit Clicks(PrefMap saved) : GameTest(std::move(saved)) {}

  // A click, then the frames a player takes before the next one.
  void Click(const Spot& s, int frames = 24) {
    Engine::Current().Input().InjectMouseDown(0, {s.x, s.y});
    Frames(frames);
  }
  void OpenStore() {
    Seconds(3.5);  // loading ends 3 s after start
    Click(kStore);
  }
  StoreController& Shop() { return Find<StoreController>("StoreController"); }
  const GameData& Record() { return GameData::GetSerializedInstance(); }
  std::string Stored() { return PlayerPrefs::GetString(GameData::KEY); }
  std::string Question() {
    return Shop().gameObject().FindChild("BuyQuestion")->FindChild("Description")->GetComponent<Text>()->text;
  }
  bool Showing(const char* name) {
    const GameObject* g = Shop().gameObject().FindChild(name);
    return g && g->activeInHierarchy();
  }
  std::string Label(const char* name) { return Shop().gameObject().FindChild(name)->GetComponent<Text>()->text; }
};

struct Sequence {
  const char* name;
  int diamonds, rubies;
  std::vector<Spot> clicks;
  int endDiamonds, endRubies, endLives, endSkin;
};

std::ostream& operator<<(std::ostream& o, const Sequence& s) {
  o << s.name << ":";
  for (const Spot& c : s.clicks) o << " " << c.name;
  return o;
}

class QuestionClicks : public Clicks, public ::testing::WithParamInterface<Sequence> {
 protected:
  QuestionClicks() : Clicks(Saved(GetParam().diamonds, GetParam().rubies, 0)) {}
};

TEST_P(QuestionClicks, BuyExactlyWhatTheQuestionNamesAndNeverRunGemsBelowZero) {
  const Sequence& s = GetParam();
  OpenStore();
  for (const Spot& c : s.clicks) {
    Click(c);
    ASSERT_GE(GemsController::CurrentGemsList()[0], 0) << "after " << c.name;
    ASSERT_GE(GemsController::CurrentGemsList()[1], 0) << "after " << c.name;
  }
  EXPECT_EQ(Record().jewelsAmount[0], s.endDiamonds);
  EXPECT_EQ(Record().jewelsAmount[1], s.endRubies);
  EXPECT_EQ(Record().lifeAmount, s.endLives);
  EXPECT_EQ(Record().skinIndex, s.endSkin);
  EXPECT_EQ(Stored(), Record().ToJson()) << "what a purchase changes is saved with it";
  EXPECT_EQ(Label("Diamonds"), std::to_string(s.endDiamonds));
  EXPECT_EQ(Label("Lives"), std::to_string(s.endLives));
}

INSTANTIATE_TEST_SUITE_P(
    Store, QuestionClicks,
    ::testing::Values(
        // The question for a skin is open: the row below it takes no click.
        Sequence{"SkinQuestionThenTheLifeRow", 60, 0, {kForward, kBuy, kLives, kYes}, 0, 0, 0, 1},
        // The question for a life is open: the skin's buy button behind it takes no click.
        Sequence{"LifeQuestionThenTheBuyButtonBehind", 10, 15, {kForward, kLives, kBuy, kBuy, kYes}, 10, 0, 1, 0},
        Sequence{"LifeQuestionThenTheSwitchAndBuy", 10, 15, {kForward, kLives, kBuy, kSkins, kBuy, kYes}, 10, 0, 1, 0},
        // "CHICKEN FOR 60" is open: the carousel does not step under it.
        Sequence{"SkinQuestionThenTheCarousel", 60, 0, {kForward, kBuy, kForward, kYes}, 0, 0, 0, 1},
        Sequence{"SkinQuestionThenBackAndNo", 60, 0, {kForward, kBuy, kPrevious, kNo, kYes}, 60, 0, 0, 0},
        // The store does not close under its question.
        Sequence{"LifeQuestionThenClose", 0, 15, {kLives, kBuy, kClose, kYes}, 0, 0, 1, 0},
        Sequence{"TwoSkinsAtTheirExactPrices", 150, 0, {kForward, kBuy, kYes, kForward, kBuy, kYes}, 0, 0, 0, 2},
        Sequence{"AnUnaffordableSkinOnlyShakes", 59, 0, {kForward, kBuy, kYes}, 59, 0, 0, 0},
        Sequence{"ALifeWithoutRubiesIsIgnored", 0, 14, {kLives, kBuy, kYes}, 0, 14, 0, 0},
        Sequence{"TheSwitchBackAndForth",
                 60,
                 15,
                 {kLives, kSkins, kForward, kLives, kBuy, kYes, kSkins, kBuy, kYes},
                 0,
                 0,
                 1,
                 1}),
    [](const auto& p) { return std::string(p.param.name); });

class StoreTwoPrices : public Clicks {
 protected:
  StoreTwoPrices() : Clicks(Saved(120, 0, 0)) {}
};

TEST_F(StoreTwoPrices, ConfirmingTwiceBuysOnce) {
  OpenStore();
  Click(kForward);
  Click(kBuy);
  Click(kYes, 2);
  Click(kYes);
  Click(kBuy);  // now PUT ON
  Click(kYes);
  EXPECT_EQ(Record().jewelsAmount[0], 60);
  EXPECT_EQ(Shop().StatusOf(1), ItemStatus::Bought);
}

TEST_F(StoreTwoPrices, AQuestionOnAClosedStoreHoldsNothing) {
  Seconds(3.5);
  Find<HorizontalSelector>("HorizontalSelector").ForwardClick();
  Shop().BuyItem();  // asked from outside while the store is closed
  Click(kStore);
  EXPECT_THAT(Panels(), ::testing::Contains("Shop"));
  Click(kForward);  // now it holds the store
  Click(kYes);
  EXPECT_EQ(Record().jewelsAmount[0], 60);
  EXPECT_EQ(Record().skinIndex, 1);
}

// Random walks over every control of the store, at random moments: the
// gems never go below zero, every debit has its item or life, and what the
// store changes is saved with the change.
class RandomClicks : public Clicks, public ::testing::WithParamInterface<unsigned> {
 protected:
  RandomClicks() : Clicks(Saved(100, 20, 0)) {}
};

TEST_P(RandomClicks, KeepTheWalletSound) {
  // A walk that leaves the store may play a run and pick up gems.
  int credits[2] = {0, 0};
  StoreEvents::UpdateGemsEvent.AddListener([&](const UpdateGemsData& d) {
    if (d.gemDelta > 0) credits[d.gemIndex] += d.gemDelta;
  });
  int livesBought = 0;  // a continue may spend one again
  StoreEvents::LifeItemEvent.AddListener([&](int delta) { livesBought += delta > 0 ? delta : 0; });
  OpenStore();
  // Weighted towards the store's own controls, so that walks buy things.
  const Spot spots[] = {kStore, kClose, kPrevious, kForward, kForward, kBuy, kBuy,
                        kBuy,   kSkins, kLives,    kYes,     kYes,     kYes, kNo};
  std::mt19937 pick(GetParam());
  std::string walk;
  int spent = 0;
  for (int i = 0; i < 300; ++i) {
    const Spot& c = spots[pick() % std::size(spots)];
    walk += std::string(" ") + c.name;
    Click(c, 1 + static_cast<int>(pick() % 30));
    const auto& gems = GemsController::CurrentGemsList();
    spent = 0;
    for (int item = 1; item < static_cast<int>(std::size(kSkinPrices)); ++item) {
      if (Shop().StatusOf(item) == ItemStatus::Bought) spent += kSkinPrices[item];
    }
    ASSERT_GE(gems[0], 0) << walk;
    ASSERT_GE(gems[1], 0) << walk;
    ASSERT_EQ(gems[0], 100 + credits[0] - spent) << walk;
    ASSERT_EQ(gems[1], 20 + credits[1] - kLifePrice * livesBought) << walk;
    // (A run's gems reach the disk on their own schedule.)
    if (credits[0] + credits[1] == 0) {
      ASSERT_EQ(Stored(), Record().ToJson()) << walk;
    }
  }
  EXPECT_GT(spent + livesBought, 0) << "the walk bought something";
}

INSTANTIATE_TEST_SUITE_P(Store, RandomClicks, ::testing::Values(1u, 2u, 3u));

// The offer switch sounds when the offer changes; a press of a buy button
// that cannot be paid only shakes it.
class StoreOffers : public Clicks {
 protected:
  StoreOffers() : Clicks(Saved(10, 5, 0)) {}
  int SwitchSounds() {
    const std::string clip = "sound" + std::to_string(static_cast<int>(Sound::StoreChange));
    int n = 0;
    for (const auto& p : audio_->played) n += p.clip == clip ? 1 : 0;
    return n;
  }
};

TEST_F(StoreOffers, TheSwitchSoundsOnlyWhenTheOfferChanges) {
  OpenStore();
  Click(kForward);  // the arrows have their own click
  audio_->Clear();
  Click(kBuy, 2);
  EXPECT_EQ(SwitchSounds(), 0) << "an unaffordable skin";
  EXPECT_EQ(Shop().buyButton->CurrentState()->name, "Shake");
  Frames(22);
  EXPECT_EQ(Question(), "") << "no question";
  Click(kBuy);
  EXPECT_EQ(SwitchSounds(), 0);
  Click(kLives);
  EXPECT_EQ(SwitchSounds(), 1);
  Click(kLives);
  EXPECT_EQ(SwitchSounds(), 1) << "the life offer was shown already";
  Click(kBuy);
  EXPECT_EQ(SwitchSounds(), 1) << "a life it cannot pay";
  Click(kSkins);
  EXPECT_EQ(SwitchSounds(), 2);
}

TEST_F(StoreOffers, OnlyTheOfferShownCanBeBought) {
  OpenStore();
  Click(kForward);
  EXPECT_TRUE(Showing("SkinOffer"));
  EXPECT_FALSE(Showing("LifeOffer"));
  Click(kLives);
  EXPECT_FALSE(Showing("SkinOffer"));
  EXPECT_TRUE(Showing("LifeOffer"));
  Click(kForward);  // the carousel is not there
  Click(kSkins);
  EXPECT_EQ(Label("Name"), "CHICKEN");
}

// Putting on a skin is saved at once: a crash after it wears the new skin.
class StoreWardrobe : public Clicks {
 protected:
  StoreWardrobe() : Clicks(Saved(0, 0, 0, "0-1|1-1|2-0|3-0|4-0|5-0|6-0|")) {}
};

TEST_F(StoreWardrobe, PuttingOnASkinIsSavedWithTheChange) {
  OpenStore();
  Click(kForward);
  Click(kBuy);  // PUT ON
  EXPECT_EQ(Record().skinIndex, 1);
  EXPECT_EQ(Stored(), R"({"skinIndex":1,"maxScore":0,"lifeAmount":0,"jewelsAmount":[0,0]})");
  Click(kPrevious);
  Click(kBuy);
  EXPECT_EQ(Stored(), R"({"skinIndex":0,"maxScore":0,"lifeAmount":0,"jewelsAmount":[0,0]})");
}

// The gem counters come in and go out with the store.
class StoreCounters : public Clicks {
 protected:
  StoreCounters() : Clicks(Saved(7, 3, 0)) {}
  StoreAnimationListener& Listener() { return Find<StoreAnimationListener>("StoreAnimationListener"); }
  std::string CountersState() { return Listener().gemAnimator->CurrentState()->name; }
  float CountersAlpha() { return Listener().gemAnimator->GetComponent<CanvasGroup>()->alpha; }
};

TEST_F(StoreCounters, AnimateInAndOutWithTheStore) {
  Seconds(3.5);
  ASSERT_TRUE(Listener().gemAnimator);
  EXPECT_EQ(CountersAlpha(), 0);
  Click(kStore, 1);
  EXPECT_EQ(CountersState(), "WindowIn");
  Seconds(1);
  EXPECT_EQ(CountersAlpha(), 1);
  EXPECT_EQ(Label("Diamonds"), "7");
  EXPECT_EQ(Label("Rubies"), "3");
  Click(kClose, 1);
  EXPECT_EQ(CountersState(), "WindowOut");
  Seconds(1);
  EXPECT_EQ(CountersAlpha(), 0);
  Click(kStore, 60);
  EXPECT_EQ(CountersAlpha(), 1);
}

// The restart panel's continue question holds the screen too, and the
// store's lives follow a continue at once.
class ContinueClicks : public Clicks {
 protected:
  ContinueClicks() : Clicks(Saved(0, 0, 1)) {}
};

TEST_F(ContinueClicks, TheQuestionHoldsTheScreenAndTheStoreShowsTheLifeSpent) {
  int continues = 0;
  GameEvents::RestartGameEvent.AddListener(
      [&](GameRestartBehaviour b) { continues += b == GameRestartBehaviour::Continue; });
  StartRun();
  for (int i = 0; i < 60 * 30 && Player().playerState() != PlayerState::Dead; ++i) Frames(1);
  ASSERT_EQ(Player().playerState(), PlayerState::Dead);
  Seconds(1);
  Click(kContinue);
  for (const Spot& behind : {kContinue, kRestart, kStore, kBuy}) Click(behind);
  EXPECT_EQ(continues, 0);
  EXPECT_THAT(Panels(), ::testing::Contains("Restart"));
  Click(kYes, 2);
  Click(kYes);
  EXPECT_EQ(continues, 1);
  EXPECT_EQ(Record().lifeAmount, 0);
  Click(kStore, 60);
  EXPECT_THAT(Panels(), ::testing::Contains("Shop"));
  EXPECT_EQ(Label("Lives"), "0");
}

}  // namespace
}  // namespace tf::test
