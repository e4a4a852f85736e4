// The saved progress record and the gem wallet.
#include <gmock/gmock.h>

#include "engine/PlayerPrefs.h"
#include "foundation/GameData.h"
#include "foundation/InterfaceEvents.h"
#include "foundation/StoreEvents.h"
#include "progress/GemsController.h"
#include "support/CerrCapture.h"
#include "support/EngineTest.h"

namespace tf::test {
namespace {

class Progress : public EngineTest {};

TEST_F(Progress, AFirstStartMakesAZeroRecordThatReachesStorageAtTheFirstSave) {
  GameData::SaveValues();
  EXPECT_FALSE(PlayerPrefs::HasKey("GameData"));  // nothing asked for it yet
  GameData& d = GameData::GetSerializedInstance();
  EXPECT_EQ(&d, &GameData::GetSerializedInstance());
  EXPECT_EQ(PlayerPrefs::GetInt("GameDataInitialized", 0), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("GameData"));
  GameData::SaveValues();
  EXPECT_EQ(PlayerPrefs::GetString("GameData"), R"({"skinIndex":0,"maxScore":0,"lifeAmount":0,"jewelsAmount":[0,0]})");
}

struct StoredCase {
  const char* name;
  bool initialized;
  const char* text;
  GameData expected;
};

class Stored : public Progress, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(Stored, IsReadWhenBothKeysSayItIsOursAsFarAsItIsSound) {
  const StoredCase& c = GetParam();
  if (c.initialized) PlayerPrefs::SetInt("GameDataInitialized", 1);
  PlayerPrefs::SetString("GameData", c.text);
  const CerrCapture quiet;
  const GameData& d = GameData::GetSerializedInstance();
  EXPECT_EQ(d.ToJson(), c.expected.ToJson());
}

GameData Record(int skin, int best, int lives, int diamonds, int rubies) {
  GameData d;
  d.skinIndex = skin;
  d.maxScore = best;
  d.lifeAmount = lives;
  d.jewelsAmount = {diamonds, rubies};
  return d;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Stored,
    ::testing::Values(
        StoredCase{"Ours", true, R"({"skinIndex":2,"maxScore":57,"lifeAmount":1,"jewelsAmount":[12,3]})",
                   Record(2, 57, 1, 12, 3)},
        StoredCase{"NoFlag", false, R"({"skinIndex":2,"maxScore":57,"lifeAmount":1,"jewelsAmount":[12,3]})",
                   Record(0, 0, 0, 0, 0)},
        StoredCase{"Empty", true, "", Record(0, 0, 0, 0, 0)},
        StoredCase{"NotJson", true, "{skinIndex:2", Record(0, 0, 0, 0, 0)},
        // Not exactly our record: what is sound of it is kept.
        StoredCase{"ShortGems", true, R"({"skinIndex":2,"maxScore":57,"lifeAmount":1,"jewelsAmount":[12]})",
                   Record(2, 57, 1, 12, 0)},
        StoredCase{"BadMembers", true,
                   R"({"maxScore":57,"skinIndex":"two","lifeAmount":1.5,"jewelsAmount":[12,3],"extra":1})",
                   Record(0, 57, 0, 12, 3)},
        StoredCase{"RepeatedKey", true,
                   R"({"skinIndex":2,"maxScore":57,"lifeAmount":1,"jewelsAmount":[12,3],"maxScore":9})",
                   Record(2, 9, 1, 12, 3)},
        StoredCase{"NotAnObject", true, "[1,2]", Record(0, 0, 0, 0, 0)}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Progress, TheWalletAppliesChangesAndAnnouncesTheCounts) {
  PlayerPrefs::SetInt("GameDataInitialized", 1);
  PlayerPrefs::SetString("GameData", R"({"skinIndex":0,"maxScore":0,"lifeAmount":2,"jewelsAmount":[1,0]})");
  std::vector<std::string> log;
  InterfaceEvents::JewelsTextUpdate.AddListener(
      [&](const std::vector<int>& g) { log.push_back("gems " + std::to_string(g[0]) + " " + std::to_string(g[1])); });
  InterfaceEvents::ItemsTextUpdate.AddListener([&](int lives) { log.push_back("lives " + std::to_string(lives)); });
  GemsController::Create();
  StoreEvents::UpdateGemsEvent.Invoke(UpdateGemsData(5, 1));
  StoreEvents::UpdateGemsEvent.Invoke(UpdateGemsData(-3, 0));
  StoreEvents::LifeItemEvent.Invoke(-1);
  // A life spent is announced too, so the store's counter follows a continue.
  EXPECT_THAT(log,
              ::testing::ElementsAre("gems 1 0", "lives 2", "gems 1 5", "lives 2", "gems -2 5", "lives 2", "lives 1"));
  const GameData& d = GameData::GetSerializedInstance();
  EXPECT_EQ(d.jewelsAmount[0], -2);
  EXPECT_EQ(d.jewelsAmount[1], 5);
  EXPECT_EQ(d.lifeAmount, 1);
  EXPECT_THAT(GemsController::CurrentGemsList(), ::testing::ElementsAre(-2, 5));
}

}  // namespace
}  // namespace tf::test
