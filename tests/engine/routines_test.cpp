// Routines and deferred calls: when they run and when they are dropped.
#include <gmock/gmock.h>

#include "engine/Resources.h"
#include "engine/RoutineScheduler.h"
#include "engine/Time.h"
#include "foundation/BehaviourExtensions.h"
#include "support/EngineTest.h"

namespace tf::test {
namespace {

using ::testing::ElementsAre;

// The tests hang routines on a plain Behaviour and count on sixty frames to a second of game time.
class Routines : public EngineTest {
 protected:
  Behaviour& Owner(const char* name = "owner") { return scene().CreateObject(name).AddComponent<Behaviour>(); }
};

TEST_F(Routines, FirstStepRunsInsideTheStartingCall) {
  std::vector<std::string> log;
  Behaviour& owner = Owner();
  // The lambda takes its data as a parameter, not a capture: parameters are kept in the
  // coroutine's own frame, while captures would die with the temporary closure at the end of this
  // statement.
  owner.StartRoutine([](std::vector<std::string>& l) -> Routine {
    l.push_back("first step");
    co_await WaitForEndOfFrame();
    l.push_back("second step");
  }(log));
  EXPECT_THAT(log, ElementsAre("first step"));
  // One frame is enough to end the wait, and a routine that has run off its end no longer counts
  // as running.
  Frames(1);
  EXPECT_THAT(log, ElementsAre("first step", "second step"));
  EXPECT_EQ(owner.RunningRoutineCount(), 0);
}

// The second wait counts from the frame in which the first one ended: 0.5 s is 30 frames, so the
// routine resumes in frame 30 and again in frame 60.
TEST_F(Routines, WaitForSecondsCountsGameTime) {
  std::vector<long> resumedAt;
  Behaviour& owner = Owner();
  owner.StartRoutine([](std::vector<long>& at) -> Routine {
    co_await WaitForSeconds(0.5f);
    at.push_back(Time::frameCount());
    co_await WaitForSeconds(0.5f);
    at.push_back(Time::frameCount());
  }(resumedAt));
  Frames(61);
  EXPECT_THAT(resumedAt, ElementsAre(30, 60));
}

// Waits begun at different moments, long ones first: each wakes at its own
// frame, and those due at one frame wake in the order they began waiting.
TEST_F(Routines, EveryWaitWakesAtItsFrameWhateverWaitsBeganBeforeIt) {
  std::vector<std::pair<std::string, long>> woke;
  Behaviour& owner = Owner();
  struct Wait {
    const char* name;
    long beginAt;  // frame
    float seconds;
  };
  // The due frame is the begin frame plus 60 * seconds: 10 + 15 = 25, 70 + 30 = 100, 0 + 120 =
  // 120. A delay of zero still waits for the next frame, so 20 becomes 21.
  const Wait waits[] = {{"long", 0, 2},
                        {"short after long", 10, 0.25f},
                        {"next frame", 20, 0},
                        {"same as short", 10, 0.25f},
                        {"after a quiet while", 70, 0.5f}};
  for (long frame = 0; frame <= 130; ++frame) {
    for (const Wait& w : waits) {
      if (w.beginAt != frame) continue;
      // The callback holds a reference to its table entry, so the table has to outlive the last
      // wake.
      BehaviourExtensions::CallWithDelay(
          owner, [&woke, &w] { woke.emplace_back(w.name, Time::frameCount()); }, w.seconds);
    }
    Frames(1);
  }
  const std::vector<std::pair<std::string, long>> expected{
      {"next frame", 21}, {"short after long", 25}, {"same as short", 25}, {"after a quiet while", 100}, {"long", 120}};
  EXPECT_EQ(woke, expected);
}

TEST_F(Routines, EndOfFrameActionRunsBeforeTheNextFrameUpdates) {
  std::vector<std::string>& log = hookLog;
  struct Deferrer : HookLog {
    using HookLog::HookLog;
    void Update() override {
      HookLog::Update();
      // Despite the call's name, the action runs at the end of the frame that asked for it: after
      // frame 2's LateUpdate, ahead of frame 3's Update.
      if (Time::frameCount() == 2) BehaviourExtensions::CallActionNextFrame(*this, [this] { Add("deferred"); });
    }
  };
  scene().CreateObject("d").AddComponent<Deferrer>(log, "d");
  Frames(3);
  EXPECT_THAT(log, ElementsAre("d.Awake", "d.OnEnable", "d.Start", "d.Update", "d.LateUpdate", "d.Update",
                               "d.LateUpdate", "d.deferred", "d.Update", "d.LateUpdate"));
}

struct DropCase {
  const char* name;
  // Called once both actions are pending and before a frame has run.
  void (*interrupt)(Behaviour& owner);
  // A destroyed object lives to the end of its frame, so this frame's
  // end-of-frame action still runs.
  int endOfFrameRuns = 0;
};

class DeferredDrops : public Routines, public ::testing::WithParamInterface<DropCase> {};

// The 0.25 s delay would be due in frame 15, so 30 frames leave a wrongly kept call ample time to
// run. The pending count then shows that the scheduler holds on to nothing.
TEST_P(DeferredDrops, PendingActionsNeverRun) {
  Behaviour& owner = Owner();
  int ranDelay = 0, ranNextFrame = 0;
  BehaviourExtensions::CallWithDelay(
      owner, [&] { ++ranDelay; }, 0.25f);
  BehaviourExtensions::CallActionNextFrame(owner, [&] { ++ranNextFrame; });
  GetParam().interrupt(owner);
  Frames(30);
  EXPECT_EQ(ranDelay, 0);
  EXPECT_EQ(ranNextFrame, GetParam().endOfFrameRuns);
  EXPECT_EQ(engine().Routines().PendingCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, DeferredDrops,
                         ::testing::Values(DropCase{"StopAllRoutines", [](Behaviour& b) { b.StopAllRoutines(); }},
                                           DropCase{"Deactivated",
                                                    [](Behaviour& b) { b.gameObject().SetActive(false); }},
                                           DropCase{"ParentDeactivated",
                                                    [](Behaviour& b) {
                                                      // Only the new parent is switched off, so the drop
                                                      // has to follow from the owner being inactive
                                                      // through its parent.
                                                      GameObject& p = b.gameObject().scene()->CreateObject("p");
                                                      b.gameObject().SetParent(&p);
                                                      p.SetActive(false);
                                                    }},
                                           DropCase{"Destroyed", [](Behaviour& b) { Destroy(b.gameObject()); }, 1}),
                         [](const auto& p) { return std::string(p.param.name); });

// The longer delay is begun first, yet 0.1 s is due in frame 6 and 0.2 s in frame 12: due time
// sets the order, and neither call replaces the other.
TEST_F(Routines, DeferredCallsOnOneOwnerAreIndependent) {
  Behaviour& owner = Owner();
  std::vector<int> ran;
  BehaviourExtensions::CallWithDelay(
      owner, [&] { ran.push_back(2); }, 0.2f);
  BehaviourExtensions::CallWithDelay(
      owner, [&] { ran.push_back(1); }, 0.1f);
  Frames(20);
  EXPECT_THAT(ran, ElementsAre(1, 2));
}

// The routine wakes in frame 6 and switches off its owner while it is itself running. It can't be
// torn down mid-step, so the first increment happens; it is dropped at the next wait and the
// second increment never comes.
TEST_F(Routines, RoutineThatDeactivatesItsOwnObjectEndsSafely) {
  Behaviour& owner = Owner();
  int after = 0;
  owner.StartRoutine([](Behaviour& self, int& afterCount) -> Routine {
    co_await WaitForSeconds(0.1f);
    self.gameObject().SetActive(false);  // as a tile returning itself to its pool
    ++afterCount;                        // the step finishes; its frame goes once it suspends
    co_await WaitForSeconds(0.1f);
    ++afterCount;
  }(owner, after));
  Frames(30);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(owner.RunningRoutineCount(), 0);
  // Activating again starts nothing old.
  owner.gameObject().SetActive(true);
  Frames(30);
  EXPECT_EQ(after, 1);
}

// A wait of 0.06 s is 3.6 frames, so it ends in frame 4, before that frame's end would resume the
// other routine a fourth time. The stopping routine finishes its own step and goes at its next
// wait.
TEST_F(Routines, RoutineThatStopsItsOwnersRoutinesStopsThemAll) {
  Behaviour& owner = Owner();
  int other = 0, self = 0;
  owner.StartRoutine([](int& count) -> Routine {
    while (true) {
      co_await WaitForEndOfFrame();
      ++count;
    }
  }(other));
  owner.StartRoutine([](Behaviour& b, int& count) -> Routine {
    co_await WaitForSeconds(0.06f);
    b.StopAllRoutines();
    ++count;
    co_await WaitForEndOfFrame();
    ++count;
  }(owner, self));
  Frames(10);
  EXPECT_EQ(self, 1);
  EXPECT_EQ(other, 3);  // frames 1 to 3 ended before the stop in frame 4
  EXPECT_EQ(owner.RunningRoutineCount(), 0);
}

// The call neither throws nor keeps the action for later.
TEST_F(Routines, StartingOnAnInactiveObjectIsDropped) {
  Behaviour& owner = Owner();
  owner.gameObject().SetActive(false);
  int ran = 0;
  BehaviourExtensions::CallActionNextFrame(owner, [&] { ++ran; });
  Frames(2);
  EXPECT_EQ(ran, 0);
}

// The exception leaves the coroutine and comes out of the call that runs the frame, with its type
// intact.
TEST_F(Routines, ErrorsInsideARoutineReachTheFrame) {
  Behaviour& owner = Owner();
  BehaviourExtensions::CallActionNextFrame(owner, [] { throw std::out_of_range("TileType not implemented!"); });
  EXPECT_THROW(Frames(1), std::out_of_range);
}

}  // namespace
}  // namespace tf::test
