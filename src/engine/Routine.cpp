#include "engine/Routine.h"

#include <algorithm>
#include <array>
#include <limits>
#include <new>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RoutineScheduler.h"
#include "engine/Time.h"

namespace tf {

namespace framepool {
namespace {
// Size classes of 64 bytes up to 2 KiB; bigger frames go to the heap.
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;
struct FreeNode {
  FreeNode* next;
};
std::array<FreeNode*, kClasses> freeLists{};

std::size_t ClassOf(std::size_t size) {
  return (size + kGranule - 1) / kGranule - 1;
}
}  // namespace

void* Allocate(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) return ::operator new(size);
  if (FreeNode* node = freeLists[c]) {
    freeLists[c] = node->next;
    return node;
  }
  return ::operator new((c + 1) * kGranule);
}

void Free(void* p, std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) {
    ::operator delete(p);
    return;
  }
  auto* node = static_cast<FreeNode*>(p);
  node->next = freeLists[c];
  freeLists[c] = node;
}
void Warm() {
  for (std::size_t c = 0; c < kClasses; ++c) {
    // Many small routines run at once (a spin per gem, a delay per sound and
    // per burst: an hour of bot play at top speed has had more than 64 of one
    // size in flight); big frames are few.
    const int wanted = c < 8 ? 160 : c < 16 ? 8 : 2;
    int have = 0;
    for (FreeNode* n = freeLists[c]; n && have < wanted; n = n->next) ++have;
    for (; have < wanted; ++have) Free(::operator new((c + 1) * kGranule), (c + 1) * kGranule);
  }
}
}  // namespace framepool

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  Engine::Current().Routines().WaitSeconds(*h.promise().record, Time::time() + seconds, Time::frameCount());
}

void WaitForEndOfFrame::await_suspend(Routine::Handle h) const {
  Engine::Current().Routines().WaitEndOfFrame(*h.promise().record);
}

void WaitForNextFrame::await_suspend(Routine::Handle h) const {
  Engine::Current().Routines().WaitNextFrame(*h.promise().record, Time::frameCount());
}

RoutineScheduler::RoutineScheduler() {
  framepool::Warm();
  // Records for the routines that run at once in a run, made ahead.
  constexpr std::size_t RECORDS = 256;
  free_.reserve(4 * RECORDS);
  for (std::size_t i = 0; i < RECORDS; ++i) free_.push_back(&records_.emplace_back());
  std::reverse(free_.begin(), free_.end());  // handed out in the order they were made
  timed_.reserve(256);
  endOfFrame_.reserve(64);
  endOfFrameRunning_.reserve(64);
}

RoutineScheduler::~RoutineScheduler() {
  for (RoutineRecord& r : records_) {
    if (r.handle) r.handle.destroy();
  }
}

void RoutineScheduler::Start(Behaviour& owner, Routine routine) {
  // A routine cannot run on an object that is not active: it is dropped.
  if (!owner.gameObject().activeInHierarchy()) return;
  RoutineRecord* record;
  if (!free_.empty()) {
    record = free_.back();
    free_.pop_back();
  } else {
    record = &records_.emplace_back();
  }
  record->handle = routine.Release();
  record->owner = &owner;
  record->stopRequested = false;
  record->handle.promise().record = record;
  owner.routines_.push_back(record);
  Resume(*record);
}

void RoutineScheduler::StopAll(Behaviour& owner) {
  for (size_t i = owner.routines_.size(); i-- > 0;) {
    RoutineRecord* r = owner.routines_[i];
    if (r->running) {
      r->stopRequested = true;
    } else {
      Finish(*r);
    }
  }
}

void RoutineScheduler::WaitSeconds(RoutineRecord& record, double wakeTime, long issuedFrame) {
  timed_.push_back({&record, record.generation, wakeTime, issuedFrame});
  earliestWake_ = std::min(earliestWake_, wakeTime);
}

void RoutineScheduler::WaitNextFrame(RoutineRecord& record, long issuedFrame) {
  timed_.push_back({&record, record.generation, -1.0, issuedFrame});
  earliestWake_ = -1.0;
}

void RoutineScheduler::WaitEndOfFrame(RoutineRecord& record) {
  endOfFrame_.push_back({&record, record.generation, 0.0, 0});
}

void RoutineScheduler::ResumeTimed(double time, long frame) {
  // Before the earliest wake nothing is due: the list is not walked (waits
  // of stopped routines are dropped at the next walk).
  if (time + 1e-6 < earliestWake_) return;
  // Waits added while resuming land after `n` and are looked at next frame.
  const size_t n = timed_.size();
  size_t kept = 0;
  double earliest = std::numeric_limits<double>::infinity();
  for (size_t i = 0; i < n; ++i) {
    const Entry e = timed_[i];
    if (!Live(e)) continue;
    if (e.issuedFrame < frame && time + 1e-6 >= e.wakeTime) {
      Resume(*e.record);
    } else {
      timed_[kept++] = e;
      earliest = std::min(earliest, e.wakeTime);
    }
  }
  timed_.erase(timed_.begin() + static_cast<std::ptrdiff_t>(kept), timed_.begin() + static_cast<std::ptrdiff_t>(n));
  for (size_t i = kept; i < timed_.size(); ++i) earliest = std::min(earliest, timed_[i].wakeTime);
  earliestWake_ = earliest;
}

void RoutineScheduler::ResumeEndOfFrame() {
  endOfFrameRunning_.swap(endOfFrame_);
  for (const Entry& e : endOfFrameRunning_) {
    if (Live(e)) Resume(*e.record);
  }
  endOfFrameRunning_.clear();
}

int RoutineScheduler::PendingCount() const {
  int n = 0;
  for (const RoutineRecord& r : records_) n += r.handle ? 1 : 0;
  return n;
}

void RoutineScheduler::Resume(RoutineRecord& record) {
  record.running = true;
  record.handle.resume();
  record.running = false;
  if (record.stopRequested || record.handle.done()) {
    std::exception_ptr error = record.handle.promise().error;
    Finish(record);
    if (error) std::rethrow_exception(error);
  }
}

void RoutineScheduler::Finish(RoutineRecord& record) {
  record.handle.destroy();
  record.handle = nullptr;
  ++record.generation;
  record.stopRequested = false;
  if (Behaviour* owner = record.owner) {
    auto& list = owner->routines_;
    auto it = std::find(list.begin(), list.end(), &record);
    if (it != list.end()) {
      *it = list.back();
      list.pop_back();
    }
  }
  record.owner = nullptr;
  free_.push_back(&record);
}

}  // namespace tf
