// The store and its carousel in the real interface scene.
#include <gmock/gmock.h>

#include <algorithm>
#include <initializer_list>
#include <string>

#include "content/Skins.h"
#include "foundation/GameEvents.h"
#include "foundation/InterfaceEvents.h"
#include "foundation/PlayerEvents.h"
#include "foundation/StoreEvents.h"
#include "progress/ButtonLook.h"
#include "progress/StoreController.h"
#include "support/CerrCapture.h"
#include "support/GameTest.h"

namespace tf::test {
namespace {

PrefMap Wallet(int diamonds, int rubies) {
  return {{"GameDataInitialized", 1},
          {"GameData", R"({"skinIndex":0,"maxScore":0,"lifeAmount":0,"jewelsAmount":[)" + std::to_string(diamonds) +
                           "," + std::to_string(rubies) + "]}"}};
}

// The store's statuses as the preference keeps them ("index-status|" for
// every skin, in store order) when only the skins at `bought` are bought.
std::string StoredStatuses(std::initializer_list<size_t> bought) {
  std::string text;
  for (size_t i = 0; i < content::SkinDefs().size(); ++i) {
    const bool isBought = std::find(bought.begin(), bought.end(), i) != bought.end();
    text += std::to_string(i) + (isBought ? "-1|" : "-0|");
  }
  return text;
}

class Store : public GameTest {
 protected:
  explicit Store(PrefMap saved) : GameTest(std::move(saved)) {}
  StoreController& Shop() { return Find<StoreController>("StoreController"); }
  HorizontalSelector& Carousel() { return Find<HorizontalSelector>("HorizontalSelector"); }
  bool Shown(const char* name) { return Shop().gameObject().FindChild(name)->activeSelf(); }
  std::string Question() {
    return Shop().gameObject().FindChild("BuyQuestion")->FindChild("Description")->GetComponent<Text>()->text;
  }
};

class StoreWithExactPrice : public Store {
 protected:
  StoreWithExactPrice() : Store(Wallet(90, 0)) {}
};

TEST_F(StoreWithExactPrice, BuyingSavesTheStatusTheDebitAndTheSkinTogether) {
  Seconds(0.2);
  std::vector<InterfaceParticleType> bursts;
  GameEvents::InterfaceParticlesEvent.AddListener([&](InterfaceParticleType t) { bursts.push_back(t); });
  Carousel().ForwardClick();
  Carousel().ForwardClick();
  EXPECT_TRUE(Shown("Buy"));
  EXPECT_FALSE(Shown("Equipped"));
  Shop().ChangeJewel(0);
  Shop().BuyItem();
  EXPECT_EQ(Question(), "YOU'RE BUYING DIRT BLOCK FOR 90 DIAMONDS?");
  Shop().BuyYes();
  EXPECT_EQ(PlayerPrefs::GetString("storeItems"), StoredStatuses({0, 2}));  // the plain cube and the dirt block
  EXPECT_EQ(PlayerPrefs::GetString("GameData"), R"({"skinIndex":2,"maxScore":0,"lifeAmount":0,"jewelsAmount":[0,0]})");
  EXPECT_THAT(bursts, ::testing::ElementsAre(InterfaceParticleType::Diamonds, InterfaceParticleType::Ruby));
  EXPECT_TRUE(Shown("Use"));
  EXPECT_FALSE(Shown("Buy"));
  EXPECT_TRUE(Shown("Equipped"));
  EXPECT_TRUE(GameObject::Find("Dirt"));  // the skin is on

  Carousel().ForwardClick();  // 140 diamonds: not affordable
  Shop().BuyItem();
  EXPECT_TRUE(Shop().gameObject().FindChild("Buy")->GetComponent<Animator>()->IsTriggerSet("Shake"));
  EXPECT_EQ(Question(), "YOU'RE BUYING DIRT BLOCK FOR 90 DIAMONDS?");  // no new question
}

class StoreForAGift : public Store {
 protected:
  StoreForAGift() : Store(Wallet(5, 20)) {}
};

TEST_F(StoreForAGift, TheGiftSkinIsLockedUntilGrantedAndALifeCostsRubies) {
  Seconds(0.2);
  for (int i = 0; i < 5; ++i) Carousel().ForwardClick();
  EXPECT_TRUE(Shown("Lock"));
  EXPECT_FALSE(Shown("Buy"));
  EXPECT_FALSE(Shown("Use"));
  StoreEvents::SkinUnlockEvent.Invoke(5);
  EXPECT_TRUE(Shown("Use"));
  EXPECT_EQ(Shop().StatusOf(5), ItemStatus::Bought);
  EXPECT_EQ(GameData::GetSerializedInstance().skinIndex, 5);
  EXPECT_EQ(GameData::GetSerializedInstance().jewelsAmount[0], 5);  // free

  Shop().ChangeJewel(1);
  Shop().BuyLife();
  EXPECT_EQ(Question(), "YOU'RE BUYING ONE LIFE FOR 15 RUBIES?");
  Shop().BuyYes();
  EXPECT_EQ(GameData::GetSerializedInstance().lifeAmount, 1);
  EXPECT_EQ(GameData::GetSerializedInstance().jewelsAmount[1], 5);
}

class StoreWhileTheGiftGrants : public Store {
 protected:
  StoreWhileTheGiftGrants() : Store(Wallet(100, 0)) {}
};

// The gift grants its skin while the carousel shows another: afterwards the
// store acts again on the skin in view, for sale, and sells it.
TEST_F(StoreWhileTheGiftGrants, TheStoreActsAgainOnTheCarouselsItem) {
  Seconds(0.2);
  Carousel().ForwardClick();  // the chicken, 60 diamonds
  ASSERT_EQ(Carousel().index, 1);
  StoreEvents::SkinUnlockEvent.Invoke(5);
  EXPECT_EQ(Shop().StatusOf(5), ItemStatus::Bought);
  EXPECT_EQ(GameData::GetSerializedInstance().skinIndex, 5);
  EXPECT_EQ(Shop().currentItemIndex, 1);
  EXPECT_TRUE(Shown("Buy"));
  EXPECT_FALSE(Shown("Use"));
  EXPECT_FALSE(Shown("Equipped"));
  Shop().BuyItem();
  EXPECT_EQ(Question(), "YOU'RE BUYING CHICKEN FOR 60 DIAMONDS?");
  Shop().BuyYes();
  EXPECT_EQ(Shop().StatusOf(1), ItemStatus::Bought);
  EXPECT_EQ(GameData::GetSerializedInstance().skinIndex, 1);
  EXPECT_EQ(GameData::GetSerializedInstance().jewelsAmount[0], 40);
  EXPECT_TRUE(Shown("Equipped"));
}

class StoreWithoutGems : public Store {
 protected:
  StoreWithoutGems() : Store(Wallet(0, 0)) {}
  bool Dimmed(const char* name) { return Shop().gameObject().FindChild(name)->GetComponent<ButtonLook>()->dimmed(); }
  bool Shaking(const char* name) {
    return Shop().gameObject().FindChild(name)->GetComponent<Animator>()->IsTriggerSet("Shake");
  }
};

// A button that cannot act looks so, and a press on it shows it: BUY
// without the gems shakes, PUT ON for the skin worn shakes and puts nothing
// on, the life's BUY without the rubies stays silent.
TEST_F(StoreWithoutGems, ButtonsThatCannotActAreDimmedAndAPressShowsIt) {
  Seconds(0.2);
  int equips = 0;
  PlayerEvents::EquipItemEvent.AddListener([&](const SkinData&) { ++equips; });
  EXPECT_TRUE(Dimmed("Use"));  // the cube, worn
  Shop().UseItem();
  EXPECT_TRUE(Shaking("Use"));
  EXPECT_EQ(equips, 0);
  Carousel().ForwardClick();
  Frames(1);
  EXPECT_TRUE(Dimmed("Buy"));
  Shop().BuyItem();
  EXPECT_TRUE(Shaking("Buy"));
  EXPECT_TRUE(Dimmed("BuyLife"));
  StoreEvents::UpdateGemsEvent.Invoke(UpdateGemsData(60, 0));
  StoreEvents::UpdateGemsEvent.Invoke(UpdateGemsData(15, 1));
  Frames(1);
  EXPECT_FALSE(Dimmed("Buy"));
  EXPECT_FALSE(Dimmed("BuyLife"));
  Carousel().PreviousClick();
  Frames(1);
  EXPECT_TRUE(Dimmed("Use"));
}

class Carousel_ : public Store {
 protected:
  Carousel_() : Store({}) {}
};

TEST_F(Carousel_, StopsAtItsEndsAndFollowsTheLanguage) {
  Seconds(0.2);
  std::vector<int> shown;
  StoreEvents::ItemChangedEvent.AddListener([&](int i) { shown.push_back(i); });
  Carousel().PreviousClick();  // at the first item without looping: nothing changes
  EXPECT_TRUE(shown.empty());
  for (int i = 0; i < 9; ++i) Carousel().ForwardClick();
  EXPECT_THAT(shown, ::testing::ElementsAre(1, 2, 3, 4, 5, 6));
  Carousel().loopSelection = true;
  Carousel().ForwardClick();
  EXPECT_EQ(shown.back(), 0);
  InterfaceEvents::LanguageChangeEvent.Invoke(Language::PT);
  EXPECT_EQ(Carousel().label->text, "CUBO");
  // Only whole entries as the game writes them are read; the rest is skipped.
  EXPECT_EQ(StoreController::ParseItems("0-1|bad|2-0||3-x|05-1|+6-1|7-10|8-1|4-1"),
            (std::vector<std::pair<int, ItemStatus>>{
                {0, ItemStatus::Bought}, {2, ItemStatus::ForSale}, {8, ItemStatus::Bought}}));
}

class SavedSkinOnePastTheLast : public Store {
 protected:
  SavedSkinOnePastTheLast()
      : Store({{"GameDataInitialized", 1},
               {"GameData", R"({"skinIndex":)" + std::to_string(content::MakeSkins().size()) +
                                R"(,"maxScore":0,"lifeAmount":0,"jewelsAmount":[0,0]})"}}) {}
};

TEST_F(SavedSkinOnePastTheLast, StartsWithThePlainCube) {
  CerrCapture capture;
  Seconds(0.2);
  EXPECT_EQ(GameData::GetSerializedInstance().skinIndex, 0);
  EXPECT_THAT(capture.Text(), ::testing::HasSubstr("does not exist; wearing the plain cube"));
  StartRun();
  Seconds(1);
  EXPECT_EQ(GameData::GetSerializedInstance().skinIndex, 0);
}

}  // namespace
}  // namespace tf::test
