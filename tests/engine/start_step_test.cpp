// When a behaviour starts and which behaviours are updated: in creation
// order, in the frame the frame order gives, however long ago an object was
// made, shown, hidden or switched off.
#include <gmock/gmock.h>

#include <algorithm>

#include "engine/Resources.h"
#include "support/EngineTest.h"

namespace tf::test {
namespace {

using ::testing::ElementsAre;

// The log outlives the engine, whose teardown runs the hooks left.
struct StepLog {
  std::vector<std::string> log;
};

// StepLog is a base, and comes before EngineTest, because bases are destroyed in reverse order. As
// a member of this class the log would be gone before EngineTest's teardown writes to it.
class StartStep : protected StepLog, public EngineTest {
 protected:
  // The log without the activation hooks.
  std::vector<std::string> Steps() {
    // Each call returns the steps since the previous call and empties the log, so an expectation
    // covers only the frames just run. "Update" also matches LateUpdate.
    std::vector<std::string> steps;
    std::copy_if(log.begin(), log.end(), std::back_inserter(steps), [](const std::string& s) {
      return s.find(".Start") != std::string::npos || s.find("Update") != std::string::npos;
    });
    log.clear();
    return steps;
  }
};

// Shows other objects from its Start.
struct Shower : HookLog {
  using HookLog::HookLog;
  // Filled in after the component is added, which is early enough because Start waits for the
  // first frame.
  std::vector<GameObject*> toShow;
  void Start() override {
    HookLog::Start();
    for (GameObject* g : toShow) g->SetActive(true);
  }
};

// The start step goes through behaviours in creation order. When shower's Start shows both
// objects, the step has already passed the place of "before", which must wait for frame 2, but not
// that of "after". A behaviour gets no updates until it has started.
TEST_F(StartStep, AnObjectShownByAStartStartsInTheSameStepOnlyWhenMadeAfterIt) {
  GameObject& before = scene().CreateObject("before");
  before.SetActive(false);
  before.AddComponent<HookLog>(log, "before");
  GameObject& shower = scene().CreateObject("shower");
  auto& s = shower.AddComponent<Shower>(log, "shower");
  GameObject& after = scene().CreateObject("after");
  after.SetActive(false);
  after.AddComponent<HookLog>(log, "after");
  s.toShow = {&before, &after};
  log.clear();

  Frames(1);
  EXPECT_THAT(Steps(), ElementsAre("shower.Start", "after.Start", "shower.Update", "after.Update", "shower.LateUpdate",
                                   "after.LateUpdate"));
  Frames(1);
  EXPECT_THAT(Steps(), ElementsAre("before.Start", "before.Update", "shower.Update", "after.Update",
                                   "before.LateUpdate", "shower.LateUpdate", "after.LateUpdate"));
}

TEST_F(StartStep, ABehaviourStartsWhenFirstActiveAndEnabledAtAStartStep) {
  GameObject& flicker = scene().CreateObject("flicker");
  flicker.AddComponent<HookLog>(log, "flicker");
  flicker.SetActive(false);  // shown and hidden again before any frame
  GameObject& off = scene().CreateObject("off");
  auto& offBehaviour = off.AddComponent<HookLog>(log, "off");
  offBehaviour.enabled(false);
  GameObject& hidden = scene().CreateObject("hidden");
  hidden.SetActive(false);
  hidden.AddComponent<HookLog>(log, "hidden");
  // Many behaviours that never do anything, made and gone in between.
  for (int i = 0; i < 200; ++i) {
    GameObject& quiet = scene().CreateObject("quiet");
    quiet.AddComponent<Behaviour>();
    // Of the 200, 67 are destroyed and 133 stay; neither kind may disturb when the three logged
    // behaviours start.
    if (i % 3 == 0) Destroy(quiet);
  }
  log.clear();
  Frames(5);
  EXPECT_TRUE(Steps().empty());

  flicker.SetActive(true);
  Frames(1);
  EXPECT_THAT(Steps(), ElementsAre("flicker.Start", "flicker.Update", "flicker.LateUpdate"));
  // All starts come before all updates, so off.Start leads the log, but the updates keep creation
  // order and flicker still goes ahead of off.
  offBehaviour.enabled(true);
  Frames(1);
  EXPECT_THAT(Steps(),
              ElementsAre("off.Start", "flicker.Update", "off.Update", "flicker.LateUpdate", "off.LateUpdate"));
  hidden.SetActive(true);
  offBehaviour.enabled(false);
  Frames(1);
  EXPECT_THAT(Steps(), ElementsAre("hidden.Start", "flicker.Update", "hidden.Update", "flicker.LateUpdate",
                                   "hidden.LateUpdate"));
  // Enabling it again brings back its updates without a second Start, while the hidden flicker
  // falls silent.
  offBehaviour.enabled(true);
  flicker.SetActive(false);
  Frames(1);
  EXPECT_THAT(Steps(), ElementsAre("off.Update", "hidden.Update", "off.LateUpdate", "hidden.LateUpdate"));
}

// LateUpdate runs in all the frames, 3 + 3 + 2 + 2 = 10. Update misses the two frames in which its
// behaviour is disabled, which leaves 8. The 30 hookless behaviours added midway must change
// neither count.
TEST_F(StartStep, OnlyTheHooksABehaviourHasAreCalledEveryFrame) {
  struct OnlyLate : Behaviour {
    int late = 0;
    void LateUpdate() override { ++late; }
  };
  struct OnlyUpdate : Behaviour {
    int updates = 0;
    void Update() override { ++updates; }
  };
  GameObject& g = scene().CreateObject("g");
  auto& late = g.AddComponent<OnlyLate>();
  auto& update = g.AddComponent<OnlyUpdate>();
  Frames(3);
  for (int i = 0; i < 30; ++i) scene().CreateObject("quiet").AddComponent<Behaviour>();
  Frames(3);
  EXPECT_EQ(late.late, 6);
  EXPECT_EQ(update.updates, 6);
  update.enabled(false);
  Frames(2);
  update.enabled(true);
  Frames(2);
  EXPECT_EQ(update.updates, 8);
  EXPECT_EQ(late.late, 10);
}

}  // namespace
}  // namespace tf::test
