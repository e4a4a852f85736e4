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

// Stored text and the marker are put into PlayerPrefs, the record is asked for, and the tests
// compare what was read, what the next save writes and which texts were set aside. The first
// request reads the storage and later ones return the same object, so a test must fill PlayerPrefs
// before it. Only ResetForNewProcess makes the next request read again. Changes stay in that
// shared object until SaveValues writes them. The wallet test works on the same record through
// store events and listens to the interface events that follow.
class Progress : public EngineTest {};

// The two keys are written at different moments: the first request sets the marker, while the
// record's text waits for a save. A save made before any request has nothing to write and must not
// create the key.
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
  // Whether the marker is set before the read; it must be set afterwards in either case.
  bool initialized;
  const char* text;
  // The record after reading, and also the text the next save must leave under "GameData".
  GameData expected;
  bool kept;  // the text is not a record the game wrote: kept under a key of its own
};

class Stored : public Progress, public ::testing::WithParamInterface<StoredCase> {};

// Reads the stored text, then saves over it. The save replaces "GameData", so a text that was not
// fully understood must by then have its copy under the other key, unchanged to the letter.
TEST_P(Stored, IsUsedAsFarAsItIsSoundAndNeverOverwrittenUnkept) {
  const StoredCase& c = GetParam();
  if (c.initialized) PlayerPrefs::SetInt("GameDataInitialized", 1);
  PlayerPrefs::SetString("GameData", c.text);
  CerrCapture capture;
  const GameData& d = GameData::GetSerializedInstance();
  const std::string err = capture.Text();
  EXPECT_EQ(d.ToJson(), c.expected.ToJson());
  EXPECT_EQ(PlayerPrefs::GetInt("GameDataInitialized", 0), 1);  // the marker is written again
  GameData::SaveValues();
  EXPECT_EQ(PlayerPrefs::GetString("GameData"), c.expected.ToJson());
  if (c.kept) {
    // The default makes an absent key show up as "(none)" in a failure.
    EXPECT_EQ(PlayerPrefs::GetString("GameData.unreadable", "(none)"), c.text);
    EXPECT_THAT(err, ::testing::HasSubstr("\"GameData.unreadable\""));
    // One line for each text, however many members are wrong in it; BadMembers has several.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  } else {
    EXPECT_FALSE(PlayerPrefs::HasKey("GameData.unreadable"));
  }
}

GameData Record(int skin, int best, int lives, int diamonds, int rubies) {
  GameData d;
  d.skinIndex = skin;
  d.maxScore = best;
  d.lifeAmount = lives;
  d.jewelsAmount = {diamonds, rubies};
  return d;
}

// Text that does not parse gives an all-zero record, even where its first members look sound:
// 1e309 is beyond a double, so Overflow loses its skin 2 as well. Text that parses is taken member
// by member: BadMembers drops "two" and 1.5 to 0 but keeps 57 and both gem counts, and in
// RepeatedKey the later maxScore, 9, wins. An empty text counts as no record, so nothing is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, Stored,
    ::testing::Values(
        StoredCase{"Ours", true, R"({"skinIndex":2,"maxScore":57,"lifeAmount":1,"jewelsAmount":[12,3]})",
                   Record(2, 57, 1, 12, 3), false},
        // The marker missing or damaged (a damaged one is left out of the
        // values when the file is read): a record that reads is the player's.
        StoredCase{"MarkerMissing", false, R"({"skinIndex":2,"maxScore":57,"lifeAmount":1,"jewelsAmount":[12,3]})",
                   Record(2, 57, 1, 12, 3), false},
        StoredCase{"Empty", true, "", Record(0, 0, 0, 0, 0), false},
        StoredCase{"NotJson", true, "{skinIndex:2", Record(0, 0, 0, 0, 0), true},
        StoredCase{"Truncated", true, R"({"skinIndex":2,"maxScore":57,"lifeAmount":1,"jewelsAm)", Record(0, 0, 0, 0, 0),
                   true},
        StoredCase{"TruncatedWithoutMarker", false, R"({"skinIndex":2,"maxScore":5)", Record(0, 0, 0, 0, 0), true},
        StoredCase{"Overflow", true, R"({"skinIndex":2,"maxScore":1e309,"lifeAmount":1,"jewelsAmount":[12,3]})",
                   Record(0, 0, 0, 0, 0), true},
        StoredCase{"NaN", true, R"({"skinIndex":2,"maxScore":NaN,"lifeAmount":1,"jewelsAmount":[12,3]})",
                   Record(0, 0, 0, 0, 0), true},
        // Not exactly our record: what is sound of it is used, the text kept.
        StoredCase{"ShortGems", true, R"({"skinIndex":2,"maxScore":57,"lifeAmount":1,"jewelsAmount":[12]})",
                   Record(2, 57, 1, 12, 0), true},
        StoredCase{"BadMembers", true,
                   R"({"maxScore":57,"skinIndex":"two","lifeAmount":1.5,"jewelsAmount":[12,3],"extra":1})",
                   Record(0, 57, 0, 12, 3), true},
        StoredCase{"RepeatedKey", true,
                   R"({"skinIndex":2,"maxScore":57,"lifeAmount":1,"jewelsAmount":[12,3],"maxScore":9})",
                   Record(2, 9, 1, 12, 3), true},
        StoredCase{"NotAnObject", true, "[1,2]", Record(0, 0, 0, 0, 0), true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Progress, EachUnreadableTextIsKeptUnderAKeyOfItsOwn) {
  PlayerPrefs::SetInt("GameDataInitialized", 1);
  // Occupies the first key, so the new text has to move on to the next free name, which ends in
  // ".2".
  PlayerPrefs::SetString("GameData.unreadable", "first");
  PlayerPrefs::SetString("GameData", "second");
  const CerrCapture quiet;
  GameData::GetSerializedInstance();
  // Drops the instance but not the storage. "GameData" still holds "second", so the next request
  // meets the same unreadable text again and must recognise the copy already made.
  GameData::ResetForNewProcess();  // a start before any save: the same text is not kept twice
  GameData::GetSerializedInstance();
  EXPECT_EQ(PlayerPrefs::GetString("GameData.unreadable"), "first");
  EXPECT_EQ(PlayerPrefs::GetString("GameData.unreadable.2"), "second");
  EXPECT_FALSE(PlayerPrefs::HasKey("GameData.unreadable.3"));
}

TEST_F(Progress, TheWalletAppliesChangesAndAnnouncesTheCounts) {
  PlayerPrefs::SetInt("GameDataInitialized", 1);
  PlayerPrefs::SetString("GameData", R"({"skinIndex":0,"maxScore":0,"lifeAmount":2,"jewelsAmount":[1,0]})");
  std::vector<std::string> log;
  // Both listeners write to one log, so the order between gem and life announcements is checked
  // too. They are added before Create because the wallet announces its starting counts there.
  InterfaceEvents::JewelsTextUpdate.AddListener(
      [&](const std::vector<int>& g) { log.push_back("gems " + std::to_string(g[0]) + " " + std::to_string(g[1])); });
  InterfaceEvents::ItemsTextUpdate.AddListener([&](int lives) { log.push_back("lives " + std::to_string(lives)); });
  GemsController::Create();
  // The amount comes first and the gem's index second: this adds 5 to index 1, and the next call
  // takes 3 from index 0, turning 1 into -2.
  StoreEvents::UpdateGemsEvent.Invoke(UpdateGemsData(5, 1));
  StoreEvents::UpdateGemsEvent.Invoke(UpdateGemsData(-3, 0));
  // A gem change announces gems and then lives, but a life change announces lives alone, hence the
  // single last entry, "lives 1".
  StoreEvents::LifeItemEvent.Invoke(-1);
  // A life spent is announced too, so the store's counter follows a continue.
  EXPECT_THAT(log,
              ::testing::ElementsAre("gems 1 0", "lives 2", "gems 1 5", "lives 2", "gems -2 5", "lives 2", "lives 1"));
  // No save has been made: the wallet's changes must already be in the shared record, and its own
  // list must agree with it.
  const GameData& d = GameData::GetSerializedInstance();
  EXPECT_EQ(d.jewelsAmount[0], -2);
  EXPECT_EQ(d.jewelsAmount[1], 5);
  EXPECT_EQ(d.lifeAmount, 1);
  EXPECT_THAT(GemsController::CurrentGemsList(), ::testing::ElementsAre(-2, 5));
}

}  // namespace
}  // namespace tf::test
