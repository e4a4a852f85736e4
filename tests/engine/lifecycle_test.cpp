// The frame order, activation and destruction that every component relies on.
#include <gmock/gmock.h>

#include "engine/Animator.h"
#include "engine/Physics.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "support/EngineTest.h"

namespace tf::test {
namespace {

using ::testing::ElementsAre;

class Lifecycle : public EngineTest {};

// Logs the frame's steps around a routine that waits for a time and for the
// end of the frame.
class FrameSteps : public HookLog {
 public:
  using HookLog::HookLog;
  // The base logs "Start" before the routine is started. StartRoutine runs the routine at once up
  // to its first wait, which is why its first step is expected ahead of the same frame's Update.
  void Start() override {
    HookLog::Start();
    StartRoutine(Steps());
  }
  Routine Steps() {
    Add("routine first step");
    // A wait of zero seconds still gives up the rest of this frame: the routine goes on in the
    // next one, between Update and LateUpdate.
    co_await WaitForSeconds(0);
    Add("routine after seconds");
    co_await WaitForEndOfFrame();
    Add("routine end of frame");
  }
};

TEST_F(Lifecycle, FrameOrderFromCreationToDestruction) {
  std::vector<std::string> log;
  GameObject& g = scene().CreateObject("g");
  g.AddComponent<FrameSteps>(log, "a");
  EXPECT_THAT(log, ElementsAre("a.Awake", "a.OnEnable"));  // at once, when added to an active object
  log.clear();

  Frames(1);
  EXPECT_THAT(log, ElementsAre("a.Start", "a.routine first step", "a.Update", "a.LateUpdate"));
  log.clear();

  Frames(1);
  EXPECT_THAT(log, ElementsAre("a.Update", "a.routine after seconds", "a.LateUpdate", "a.routine end of frame"));
  log.clear();

  Destroy(g);
  EXPECT_TRUE(log.empty());  // deferred to the end of the frame
  // Taken while the object is still alive, so that the check after the frame shows the handle
  // turning empty by itself. The plain reference must not be used past that frame.
  Handle<GameObject> handle(&g);
  Frames(1);
  // The doomed object still gets its whole last frame; the disable and destroy hooks come after
  // LateUpdate, in that order.
  EXPECT_THAT(log, ElementsAre("a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"));
  EXPECT_FALSE(handle);
}

TEST_F(Lifecycle, UpdatesRunInCreationOrderAndNewComponentsStartNextFrame) {
  // Not a local as in the test above: the objects here are still alive when the body ends, and a
  // local log would be gone before them.
  std::vector<std::string>& log = hookLog;
  // Adds a component from inside its own Update, while the updates are being run. The flag keeps
  // it to one, or each further frame would add another.
  struct Spawner : HookLog {
    using HookLog::HookLog;
    std::vector<std::string>* sink = nullptr;
    bool spawned = false;
    void Update() override {
      HookLog::Update();
      if (!spawned) {
        spawned = true;
        gameObject().AddComponent<HookLog>(*sink, "late");
      }
    }
  };
  GameObject& g = scene().CreateObject("g");
  auto& first = g.AddComponent<Spawner>(log, "first");
  // Has to be set before the first frame, whose Update dereferences it.
  first.sink = &log;
  g.AddComponent<HookLog>(log, "second");
  // This frame adds "late", whose waking is logged and then cleared. In the next frame it starts
  // before anyone updates, yet updates last, having been created last.
  Frames(1);
  log.clear();
  Frames(1);
  EXPECT_THAT(log, ElementsAre("late.Start", "first.Update", "second.Update", "late.Update", "first.LateUpdate",
                               "second.LateUpdate", "late.LateUpdate"));
}

// The two flags are the state before the components are added; the expected hooks are only those
// that the action itself causes.
struct ActivationCase {
  const char* name;
  bool parentActive;
  bool childActive;
  // A plain function pointer, so the lambdas in the table cannot capture; they reach whatever else
  // they need through the two objects.
  void (*act)(GameObject& parent, GameObject& child);
  std::vector<std::string> expected;
};

class Activation : public Lifecycle, public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(Activation, PropagatesThroughTheHierarchyWithEnableHooks) {
  const ActivationCase& c = GetParam();
  std::vector<std::string>& log = hookLog;
  GameObject& parent = scene().CreateObject("parent");
  GameObject& child = parent.AddChild("child");
  // Both states are set before the components are added, since a component added to an active
  // object wakes at once. Under an inactive one it stays asleep, which the waking cases depend on.
  parent.SetActive(c.parentActive);
  child.SetActive(c.childActive);
  parent.AddComponent<HookLog>(log, "p");
  child.AddComponent<HookLog>(log, "c");
  log.clear();
  c.act(parent, child);
  EXPECT_EQ(log, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Activation,
                         ::testing::Values(ActivationCase{"DeactivateParent",
                                                          true,
                                                          true,
                                                          [](GameObject& p, GameObject&) { p.SetActive(false); },
                                                          {"p.OnDisable", "c.OnDisable"}},
                                           ActivationCase{"FirstActivationWakesOnce",
                                                          false,
                                                          true,
                                                          [](GameObject& p, GameObject&) {
                                                            // The child is active in itself, so the parent's
                                                            // first activation wakes both, parent first, with
                                                            // Awake and OnEnable together for each. The second
                                                            // activation brings only OnEnable.
                                                            p.SetActive(true);
                                                            p.SetActive(false);
                                                            p.SetActive(true);
                                                          },
                                                          {"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable",
                                                           "p.OnDisable", "c.OnDisable", "p.OnEnable", "c.OnEnable"}},
                                           ActivationCase{"InactiveChildStaysAsleep",
                                                          false,
                                                          false,
                                                          [](GameObject& p, GameObject&) { p.SetActive(true); },
                                                          {"p.Awake", "p.OnEnable"}},
                                           ActivationCase{"ChildUnderInactiveParentWaits",
                                                          false,
                                                          false,
                                                          [](GameObject&, GameObject& c) { c.SetActive(true); },
                                                          {}},
                                           ActivationCase{"ReparentUnderInactive",
                                                          true,
                                                          true,
                                                          [](GameObject& p, GameObject& c) {
                                                            GameObject& other = p.scene()->CreateObject("other");
                                                            // Switched off before the child moves in, so the
                                                            // move alone is what disables the child. The old
                                                            // parent stays active and logs nothing.
                                                            other.SetActive(false);
                                                            c.SetParent(&other);
                                                          },
                                                          {"c.OnDisable"}}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Lifecycle, TemplatesCloneWithTheirPlacementAndActiveState) {
  int built = 0;
  GameObject& t = CreateTemplate("Thing", [&built](GameObject& root) {
    ++built;
    root.AddChild("Part").transform().localPosition({0, 1, 0});
  });
  EXPECT_EQ(built, 1);
  EXPECT_FALSE(t.activeInHierarchy());  // templates live outside every scene
  // Changed after the builder has run, so a clone that was merely built again would miss both the
  // place and the inactive state.
  t.transform().localPosition({6, 0, 12});
  t.SetActive(false);

  GameObject& clone = Instantiate(t);
  // The builder ran once for the template and once more for the clone.
  EXPECT_EQ(built, 2);
  EXPECT_EQ(clone.name, "Thing");
  EXPECT_EQ(clone.transform().position(), Vector3(6, 0, 12));
  EXPECT_FALSE(clone.activeSelf());
  EXPECT_EQ(clone.scene(), &scene());
  ASSERT_NE(clone.FindChild("Part"), nullptr);
  // The part's own offset on top of the root's place: (6, 0, 12) plus (0, 1, 0).
  EXPECT_EQ(clone.FindChild("Part")->transform().position(), Vector3(6, 1, 12));
}

TEST_F(Lifecycle, WorldPlacementFollowsParentRotation) {
  GameObject& parent = scene().CreateObject("parent");
  parent.transform().position({10, 0, 0});
  parent.transform().eulerAngles({0, -90, 0});
  GameObject& child = parent.AddChild("child");
  child.transform().localPosition({0, 0, 1});
  // The yaw turns the child's (0, 0, 1) into (-1, 0, 0), and the parent stands at x = 10, so the
  // child ends at x = 9.
  const Vector3 p = child.transform().position();
  EXPECT_NEAR(p.x, 9, 1e-5);  // local forward is world left after a yaw of -90
  EXPECT_NEAR(p.z, 0, 1e-5);
  // Angles are read back as positive degrees, so -90 becomes 270.
  EXPECT_NEAR(child.transform().eulerAngles().y, 270, 1e-3);
  // Leaving the parent keeps the world place; were the local one kept, x would jump to 0.
  child.SetParent(nullptr);
  EXPECT_NEAR(child.transform().position().x, 9, 1e-5);
}

TEST_F(Lifecycle, FindSeesOnlyActiveObjects) {
  GameObject& g = scene().CreateObject("Needle");
  EXPECT_EQ(GameObject::Find("Needle"), &g);
  g.SetActive(false);
  EXPECT_EQ(GameObject::Find("Needle"), nullptr);
}

// Look-ups are remembered per object: an answer must still follow what is
// added later, and asking for several kinds in turn must not mix them up.
TEST_F(Lifecycle, ComponentLookUpsFollowWhatIsAddedAndKeepKindsApart) {
  GameObject& g = scene().CreateObject("holder");
  // Asked before anything is added, so that a remembered "none" would show up as a wrong answer
  // below.
  EXPECT_EQ(g.GetComponent<Animator>(), nullptr);
  EXPECT_EQ(g.GetComponent<Behaviour>(), nullptr);
  auto& first = g.AddComponent<HookLog>(hookLog, "first");
  EXPECT_EQ(g.GetComponent<Animator>(), nullptr);
  EXPECT_EQ(g.GetComponent<Behaviour>(), &first);
  auto& animator = g.AddComponent<Animator>();
  // The second round asks again once each kind has been looked up, hits and the missing Collider
  // alike.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(g.GetComponent<Animator>(), &animator);
    EXPECT_EQ(g.GetComponent<HookLog>(), &first);
    EXPECT_EQ(g.GetComponent<Behaviour>(), &first);  // the first of the kind
    EXPECT_EQ(g.GetComponent<Collider>(), nullptr);
    EXPECT_EQ(first.GetComponent<Animator>(), &animator);
  }
}

}  // namespace
}  // namespace tf::test
