// Raise order, nested raises, listeners added during a raise, destroyed owners.
#include <gmock/gmock.h>

#include "engine/Event.h"
#include "engine/Resources.h"
#include "support/EngineTest.h"

namespace tf::test {
namespace {

using ::testing::ElementsAre;

class Events : public EngineTest {};

TEST_F(Events, NestedRaisesCompleteBeforeTheOuterRaiseMovesOn) {
  Event<int> outer;
  Event<> inner;
  std::vector<std::string> log;
  inner.AddListener([&] { log.push_back("inner 1"); });
  inner.AddListener([&] { log.push_back("inner 2"); });
  outer.AddListener([&](int v) {
    log.push_back("outer 1 got " + std::to_string(v));
    inner.Invoke();
  });
  outer.AddListener([&](int) { log.push_back("outer 2"); });
  outer.Invoke(7);
  EXPECT_THAT(log, ElementsAre("outer 1 got 7", "inner 1", "inner 2", "outer 2"));
}

TEST_F(Events, ListenerAddedDuringARaiseIsFirstCalledByTheNextRaise) {
  Event<> e;
  int late = 0;
  // Adding many listeners during the raise must not disturb the one running.
  e.AddListener([&] {
    for (int i = 0; i < 100; ++i) e.AddListener([&] { ++late; });
  });
  e.Invoke();
  EXPECT_EQ(late, 0);
  e.Invoke();
  EXPECT_EQ(late, 100);
}

// Objects made ahead (a pool's copies) make room for the listener each adds
// later: the list then holds them, and what sweeps take out, without growing.
TEST_F(Events, RoomMadeAheadHoldsTheListenersThatComeLaterThroughSweeps) {
  Event<int> e;
  std::vector<int> log;
  e.AddListener([&log](int) { log.push_back(-1); });
  constexpr int COPIES = 40;
  for (int i = 0; i < COPIES; ++i) e.ReserveListener();
  const size_t room = e.ListenerCapacity();
  ASSERT_GE(room, static_cast<size_t>(COPIES + 1));
  std::vector<Behaviour*> owners;
  for (int i = 0; i < COPIES; ++i) {
    owners.push_back(&scene().CreateObject("copy").AddComponent<Behaviour>());
    e.AddListener(*owners.back(), [&log, i](int) { log.push_back(i); });
  }
  EXPECT_EQ(e.ListenerCapacity(), room);
  for (int i = 0; i < COPIES; i += 2) Destroy(owners[static_cast<size_t>(i)]->gameObject());
  Frames(1);
  e.Invoke(0);  // meets the gone ones and sweeps them out
  EXPECT_EQ(e.ListenerCount(), static_cast<size_t>(1 + COPIES / 2));
  for (int i = 0; i < COPIES / 2; ++i) e.AddListener([&log](int) { log.push_back(100); });
  EXPECT_EQ(e.ListenerCapacity(), room);
  log.clear();
  e.Invoke(0);
  std::vector<int> expected{-1};
  for (int i = 1; i < COPIES; i += 2) expected.push_back(i);
  expected.insert(expected.end(), COPIES / 2, 100);
  EXPECT_EQ(log, expected);
}

TEST_F(Events, ListenersOfDestroyedOwnersAreSkipped) {
  Event<> e;
  std::vector<std::string> log;
  GameObject& doomed = scene().CreateObject("doomed");
  Behaviour& owner = doomed.AddComponent<Behaviour>();
  e.AddListener(owner, [&] { log.push_back("destroyed owner"); });
  e.AddListener([&] { log.push_back("engine-bound"); });
  Destroy(doomed);
  e.Invoke();  // still alive until the end of the frame
  Frames(1);
  e.Invoke();
  EXPECT_THAT(log, ElementsAre("destroyed owner", "engine-bound", "engine-bound"));
}

TEST_F(Events, InactiveOwnersStillListen) {
  Event<> e;
  int calls = 0;
  GameObject& g = scene().CreateObject("g");
  e.AddListener(g.AddComponent<Behaviour>(), [&] { ++calls; });
  g.SetActive(false);
  e.Invoke();
  EXPECT_EQ(calls, 1);
}

TEST(EventsAcrossEngines, EngineBoundListenersEndWithTheirEngine) {
  Event<> e;
  int calls = 0;
  {
    Engine first;
    e.AddListener([&] { ++calls; });
    e.Invoke();
  }
  Engine second;
  e.Invoke();
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace tf::test
