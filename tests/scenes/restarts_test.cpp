// A thousand restarts in one process: the pools hand out again what the
// restarts take back, and no channel's listener list grows with them.
#include <gmock/gmock.h>

#include <map>
#include <string>

#include "foundation/Channels.h"
#include "foundation/ObjectPool.h"
#include "support/GameTest.h"

namespace tf::test {
namespace {

// The same path for every run, drawn from set values: the two plain tiles
// a new run opens with, a tile with a diamond, a gap, then a straight line.
void QueuePathWithDiamondAndGap() {
  Random::ClearQueuedValues();
  for (int i = 0; i < 2; ++i) Random::QueueValues({0.5f, 0.9f, 0.9f});
  Random::QueueValues({0.5f, 0.9f, 0.0f, 0.99f});  // no hazard, forward, a gem, a diamond: tile at z 18
  Random::QueueValues({0.9f, 0.9f, 0.9f});         // a gap at z 24, tile at z 30, no gem
  for (int i = 0; i < 40; ++i) Random::QueueValues({0.5f, 0.9f, 0.9f});
}

class Restarts : public GameTest {
 protected:
  Restarts() { QueuePathWithDiamondAndGap(); }

  // One run as a player plays it: the cube picks up the diamond and falls
  // into the gap; the restart control; a second for the path to fly in,
  // then taps on the menu until play starts again on the same path.
  void PlayOneRunAndRestart() {
    for (int i = 0; i < 20 * 60 && Player().playerState() != PlayerState::Dead; ++i) Frames(1);
    ASSERT_EQ(Player().playerState(), PlayerState::Dead) << "run " << Game().runsStarted();
    Frames(6);
    QueuePathWithDiamondAndGap();  // the path is laid again at the end of the restart's frame
    RestartPanel().RestartGame();
    Seconds(1);
    for (int i = 0; i < 120 && Player().playerState() == PlayerState::Waiting; ++i) Tap();
  }

  static std::map<std::string, size_t> PooledCopies() { return ObjectPool::CopyCounts(); }
  static size_t Total(const std::map<std::string, size_t>& copies) {
    size_t n = 0;
    for (const auto& [name, count] : copies) n += count;
    return n;
  }
};

TEST_F(Restarts, AThousandRestartsHoldNoMoreCopiesOrListenersThanTen) {
  StartRun();
  const int diamonds = GameData::GetSerializedInstance().jewelsAmount[0];
  for (int run = 0; run < 10; ++run) ASSERT_NO_FATAL_FAILURE(PlayOneRunAndRestart());
  const auto copiesAfter10 = PooledCopies();
  const auto listenersAfter10 = ChannelListenerCounts();
  ASSERT_GT(copiesAfter10.at("Tile Pool"), 10u);

  for (int run = 10; run < 1000; ++run) ASSERT_NO_FATAL_FAILURE(PlayOneRunAndRestart());
  EXPECT_EQ(Game().runsStarted(), 1001);
  EXPECT_EQ(GameData::GetSerializedInstance().jewelsAmount[0], diamonds + 1000);  // one diamond a run
  const auto copiesAfter1000 = PooledCopies();
  EXPECT_LE(Total(copiesAfter1000), Total(copiesAfter10));
  for (const auto& [pool, count] : copiesAfter1000) {
    EXPECT_LE(count, copiesAfter10.count(pool) ? copiesAfter10.at(pool) : 0) << pool;
  }
  const auto listenersAfter1000 = ChannelListenerCounts();
  ASSERT_EQ(listenersAfter1000.size(), 26u);
  for (size_t i = 0; i < listenersAfter1000.size(); ++i) {
    EXPECT_LE(listenersAfter1000[i].second, listenersAfter10[i].second) << listenersAfter1000[i].first;
  }
  size_t listeners10 = 0, listeners1000 = 0;
  for (size_t i = 0; i < listenersAfter1000.size(); ++i) {
    listeners10 += listenersAfter10[i].second;
    listeners1000 += listenersAfter1000[i].second;
  }
  std::cout << "after 10 / 1000 restarts: pooled copies " << Total(copiesAfter10) << " / " << Total(copiesAfter1000)
            << " (Tile Pool " << copiesAfter10.at("Tile Pool") << " / " << copiesAfter1000.at("Tile Pool")
            << "), listeners on the channels " << listeners10 << " / " << listeners1000 << "\n";
}

}  // namespace
}  // namespace tf::test
