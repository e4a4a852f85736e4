// Keeps the routines that wait, and resumes them at their step of the frame.
// Owned by the engine; behaviours reach it through Engine::Current().
#pragma once

#include <deque>
#include <limits>
#include <vector>

#include "engine/Routine.h"

namespace tf {

struct RoutineRecord {
  Routine::Handle handle;
  Behaviour* owner = nullptr;
  std::uint32_t generation = 0;
  bool running = false;
  bool stopRequested = false;
};

class RoutineScheduler {
 public:
  RoutineScheduler();
  ~RoutineScheduler();

  void Start(Behaviour& owner, Routine routine);
  void StopAll(Behaviour& owner);

  void WaitSeconds(RoutineRecord& record, double wakeTime, long issuedFrame);
  void WaitEndOfFrame(RoutineRecord& record);
  void WaitNextFrame(RoutineRecord& record, long issuedFrame);

  // Frame steps: timed waits that are due at `time` in frame `frame`, then
  // (later) the end-of-frame waits in the order they began waiting.
  void ResumeTimed(double time, long frame);
  void ResumeEndOfFrame();

  int PendingCount() const;

 private:
  struct Entry {
    RoutineRecord* record;
    std::uint32_t generation;
    double wakeTime;
    long issuedFrame;
  };
  void Resume(RoutineRecord& record);
  void Finish(RoutineRecord& record);
  static bool Live(const Entry& e) { return e.record->generation == e.generation && e.record->handle; }

  std::deque<RoutineRecord> records_;
  std::vector<RoutineRecord*> free_;
  std::vector<Entry> timed_;
  double earliestWake_ = std::numeric_limits<double>::infinity();  // of the waits in timed_, or less
  std::vector<Entry> endOfFrame_;
  std::vector<Entry> endOfFrameRunning_;
};

}  // namespace tf
