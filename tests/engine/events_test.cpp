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
