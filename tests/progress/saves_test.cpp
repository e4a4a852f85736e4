// When the progress record reaches storage during play: a run's gems within
// the second, without a write for every gem; a life with its change.
#include <gmock/gmock.h>

#include <deque>
#include <nlohmann/json.hpp>

#include "engine/Time.h"
#include "foundation/StoreEvents.h"
#include "progress/GemsController.h"
#include "support/EngineTest.h"
#include "support/GameTest.h"

namespace tf::test {
namespace {

// Memory preferences that count the writes of the progress record.
class CountingPrefs : public MemoryPrefs {
 public:
  void Set(const std::string& key, PrefValue value) override {
    if (key == GameData::KEY) ++recordWrites;
    MemoryPrefs::Set(key, std::move(value));
  }
  void SetString(const std::string& key, const std::string& value) override {
    if (key == GameData::KEY && Values().count(key)) ++recordWrites;  // a new key is counted by Set
    MemoryPrefs::SetString(key, value);
  }
  int recordWrites = 0;
};

// The gem counts of the stored record ([0, 0] while there is none).
std::array<int, 2> StoredGems() {
  const std::string text = PlayerPrefs::GetString(GameData::KEY, "");
  if (text.empty()) return {0, 0};
  const auto j = nlohmann::json::parse(text);
  return {j["jewelsAmount"][0].get<int>(), j["jewelsAmount"][1].get<int>()};
}

class PacedSaves : public GameTest {
 protected:
  PacedSaves() {
    auto prefs = std::make_unique<CountingPrefs>();
    counting = prefs.get();
    PlayerPrefs::UseStore(std::move(prefs));
    autoplay = true;
    // A device playing in real time: its clock runs with game time.
    Time::UseDeviceClock([] { return Time::realtimeSinceStartup(); });
  }
  ~PacedSaves() override { Time::UseDeviceClock({}); }
  CountingPrefs* counting = nullptr;
};

TEST_F(PacedSaves, ARunsGemsAreStoredWithinTheSecondAndAtMostOnceASecond) {
  Seconds(4);  // loading, then the bot starts the run
  const int writesBefore = counting->recordWrites;
  std::deque<std::vector<int>> held;  // the wallet over the last second, oldest first
  const int perSecond = 60;
  int checked = 0;
  for (int frame = 0; frame < 90 * perSecond; ++frame) {
    Frames(1);
    held.push_back(GemsController::CurrentGemsList());
    if (held.size() > static_cast<size_t>(perSecond + 1)) held.pop_front();
    if (held.size() == static_cast<size_t>(perSecond + 1)) {
      // What the wallet held a second ago is on storage now.
      const std::array<int, 2> stored = StoredGems();
      ASSERT_GE(stored[0], held.front()[0]) << "frame " << frame;
      ASSERT_GE(stored[1], held.front()[1]) << "frame " << frame;
      ++checked;
    }
  }
  ASSERT_EQ(Game().deaths(), 0);
  EXPECT_GT(GemsController::CurrentGemsList()[0], 20);  // the bot did pick up gems
  EXPECT_GT(checked, 80 * perSecond);
  // Paced: about one write a second at most, however many gems came.
  EXPECT_LE(counting->recordWrites - writesBefore, 91);
}

// The page's store: a write costs nothing, so nothing is held back.
class CheapPrefs : public MemoryPrefs {
 public:
  bool WritesAreCheap() const override { return true; }
};

TEST_F(PacedSaves, AFastHeadlessRunWritesOnceADeviceSecondAndAStateLineStoresWhatItShows) {
  double device = 100;  // the device's clock, stopped while a minute of play runs
  Time::UseDeviceClock([&device] { return device; });
  Seconds(4);
  const int writesBefore = counting->recordWrites;
  Seconds(60);
  ASSERT_EQ(Game().deaths(), 0);
  EXPECT_GT(GemsController::CurrentGemsList()[0], 15);
  EXPECT_LE(counting->recordWrites - writesBefore, 1);  // the first gem's, at most
  EXPECT_LT(StoredGems()[0], GemsController::CurrentGemsList()[0]);
  device += 1.0;  // a second later the held gems are written, at the next frame
  Frames(1);
  EXPECT_EQ(StoredGems()[0], GemsController::CurrentGemsList()[0]);
  Seconds(5);
  GameData::SavePending();  // what a state line does before it shows the wallet
  EXPECT_EQ(StoredGems()[0], GemsController::CurrentGemsList()[0]);
  EXPECT_LE(counting->recordWrites - writesBefore, 3);
}

class CheapSaves : public EngineTest {};

TEST_F(CheapSaves, EveryGemIsStoredAsItComes) {
  PlayerPrefs::UseStore(std::make_unique<CheapPrefs>());
  GemsController::Create();
  for (int gem = 1; gem <= 3; ++gem) {  // three gems in one frame
    StoreEvents::UpdateGemsEvent.Invoke(UpdateGemsData(1, 0));
    EXPECT_EQ(StoredGems()[0], gem);
  }
}

class LifeSaves : public EngineTest {};

TEST_F(LifeSaves, ALifeSpentIsStoredAtOnceEvenRightAfterAPacedGem) {
  PlayerPrefs::SetInt(GameData::INITIALIZED_KEY, 1);
  PlayerPrefs::SetString(GameData::KEY, R"({"skinIndex":0,"maxScore":0,"lifeAmount":2,"jewelsAmount":[5,0]})");
  GemsController::Create();
  StoreEvents::UpdateGemsEvent.Invoke(UpdateGemsData(1, 0));  // a gem: written, the next paced write a second away
  StoreEvents::LifeItemEvent.Invoke(-1);                      // a continue, in the same frame
  EXPECT_EQ(PlayerPrefs::GetString(GameData::KEY),
            R"({"skinIndex":0,"maxScore":0,"lifeAmount":1,"jewelsAmount":[6,0]})");
}

// Memory preferences that count the writes storage would see: each change
// outside a batch, and each outermost batch that changed something.
class WritesPrefs : public MemoryPrefs {
 public:
  void Set(const std::string& key, PrefValue value) override {
    MemoryPrefs::Set(key, std::move(value));
    Changed();
  }
  void SetString(const std::string& key, const std::string& value) override {
    MemoryPrefs::Set(key, value);  // through Set alone: a new key is one change, not two
    Changed();
  }
  void Delete(const std::string& key) override {
    MemoryPrefs::Delete(key);
    Changed();
  }
  void BeginBatch() override { ++depth; }
  void EndBatch() override {
    if (--depth == 0 && pending) {
      pending = false;
      Written();
    }
  }
  struct Write {
    int diamonds;
    bool calendar;
  };
  std::vector<Write> writes;

 private:
  void Changed() {
    if (depth > 0) {
      pending = true;
    } else {
      Written();
    }
  }
  void Written() { writes.push_back({StoredGems()[0], values_.count("lastColletDate") > 0}); }
  int depth = 0;
  bool pending = false;
};

class GiftSave : public GameTest {
 protected:
  GiftSave() {
    auto prefs = std::make_unique<WritesPrefs>();
    store = prefs.get();
    PlayerPrefs::UseStore(std::move(prefs));
  }
  void Click(float x, float y) {
    Engine::Current().Input().InjectMouseDown(0, {x, y});
    Frames(1);
  }
  WritesPrefs* store = nullptr;
};

TEST_F(GiftSave, AGiftsCreditAndItsCalendarReachStorageInOneWriteRightAfterAPacedGem) {
  Seconds(3.5);
  Click(270, 140);  // the menu's daily gift
  Seconds(0.8);
  StoreEvents::UpdateGemsEvent.Invoke(UpdateGemsData(1, 0));  // a gem: written, the next paced write a second away
  store->writes.clear();
  Click(270, 310);  // collect the first day's 10 diamonds
  ASSERT_EQ(store->writes.size(), 1u);
  EXPECT_EQ(store->writes[0].diamonds, 11);
  EXPECT_TRUE(store->writes[0].calendar);
}

}  // namespace
}  // namespace tf::test
