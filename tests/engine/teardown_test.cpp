// What goes when an engine goes, and listeners whose owner is gone: the
// engine's teardown runs the hooks of what is left, and a channel drops the
// listeners of destroyed owners instead of keeping them for ever.
#include <gmock/gmock.h>

#include "engine/Event.h"
#include "engine/Resources.h"
#include "support/EngineTest.h"

namespace tf::test {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// The inner block ends the engine before the log is checked. Clearing the log just before that
// leaves only teardown's hooks, so slept, whose OnDisable came earlier, shows OnDestroy alone. The
// order among objects is left open.
TEST(EngineTeardown, RunsOnDisableAndOnDestroyOfWhatIsLeft) {
  std::vector<std::string> log;  // outlives the engine
  {
    Engine engine;
    SceneManager::SetBuildList({{"Game", [&log](Scene& s) {
                                   s.CreateObject("a").AddComponent<HookLog>(log, "a");
                                   GameObject& off = s.CreateObject("off");
                                   off.AddComponent<HookLog>(log, "off");
                                   off.SetActive(false);  // never woke: no hooks
                                   GameObject& slept = s.CreateObject("slept");
                                   slept.AddComponent<HookLog>(log, "slept");
                                 }}});
    SceneManager::LoadScene(0);
    GameObject& kept = SceneManager::GetActiveScene()->CreateObject("kept");
    kept.AddComponent<HookLog>(log, "kept");
    SceneManager::DontDestroyOnLoad(kept);
    GameObject::Find("slept")->SetActive(false);  // woke, then disabled
    engine.RunFrame();
    log.clear();
  }
  EXPECT_THAT(
      log, UnorderedElementsAre("a.OnDisable", "a.OnDestroy", "slept.OnDestroy", "kept.OnDisable", "kept.OnDestroy"));
}

class GoneListeners : public EngineTest {
 protected:
  Behaviour& Owner() { return scene().CreateObject("owner").AddComponent<Behaviour>(); }
};

// An owner's end doesn't touch the list by itself. The first raise skips the dead listener and
// removes it; the second shows that the listener without an owner stays.
TEST_F(GoneListeners, ARaiseThatMeetsThemDropsThemFromTheList) {
  Event<> e;
  std::vector<std::string> log;
  Behaviour& doomed = Owner();
  e.AddListener(doomed, [&log] { log.push_back("doomed"); });
  e.AddListener([&log] { log.push_back("kept"); });
  Destroy(doomed.gameObject());
  Frames(1);
  EXPECT_EQ(e.ListenerCount(), 2u);  // nothing has looked at it yet
  e.Invoke();
  EXPECT_EQ(e.ListenerCount(), 1u);
  e.Invoke();
  EXPECT_THAT(log, ElementsAre("kept", "kept"));
}

// The inner raise meets the dead listener while the outer one is still walking the same list, so
// removal has to wait for the outer raise. Both skip it, and two listeners remain afterwards.
TEST_F(GoneListeners, ANestedRaiseLeavesTheListAloneUntilTheOuterRaiseEnds) {
  Event<int> e;
  std::vector<std::string> log;
  Behaviour& doomed = Owner();
  e.AddListener([&](int depth) {
    log.push_back("first " + std::to_string(depth));
    // Only depth 0 raises again, which keeps the recursion to one level.
    if (depth == 0) e.Invoke(1);
  });
  e.AddListener(doomed, [&log](int) { log.push_back("doomed"); });
  e.AddListener([&log](int depth) { log.push_back("last " + std::to_string(depth)); });
  Destroy(doomed.gameObject());
  Frames(1);
  e.Invoke(0);
  EXPECT_THAT(log, ElementsAre("first 0", "first 1", "last 1", "last 0"));
  EXPECT_EQ(e.ListenerCount(), 2u);
}

// With no raise to clear the list, adding listeners has to drop the gone ones from time to time.
// Otherwise the count would reach 1001; the bound of 32 leaves room for some not yet swept, which
// the explicit removal then clears.
TEST_F(GoneListeners, AChannelThatIsNeverRaisedStillDoesNotGrowWithOwnersThatCameAndWent) {
  Event<> e;
  for (int i = 0; i < 1000; ++i) {
    Behaviour& owner = Owner();
    e.AddListener(owner, [] {});
    Destroy(owner.gameObject());
    Frames(1);
  }
  Behaviour& live = Owner();
  e.AddListener(live, [] {});
  EXPECT_LE(e.ListenerCount(), 32u);
  e.RemoveGoneListeners();
  EXPECT_EQ(e.ListenerCount(), 1u);
}

// The event outlives the first engine. Its five listeners name no owner, yet they belong to the
// engine they were added under, so a raise under the second engine drops them.
TEST(GoneListenersAcrossEngines, ListenersOfAnEngineThatIsGoneAreDropped) {
  Event<> e;
  {
    Engine first;
    for (int i = 0; i < 5; ++i) e.AddListener([] {});
  }
  Engine second;
  e.Invoke();
  EXPECT_EQ(e.ListenerCount(), 0u);
}

}  // namespace
}  // namespace tf::test
