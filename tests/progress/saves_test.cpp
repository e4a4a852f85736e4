// When the progress record reaches storage during play: a run's gems within
// the second, without a write for every gem; a life with its change.
#include <gmock/gmock.h>

#include <deque>
#include <nlohmann/json.hpp>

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
    if (key == GameData::KEY) ++recordWrites;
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
  }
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

}  // namespace
}  // namespace tf::test
