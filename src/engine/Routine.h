// Routines: C++20 coroutines owned by a behaviour, the engine's frame routines.
//
//   Routine Blink() { while (true) { Toggle(); co_await WaitForSeconds(0.5f); } }
//   StartRoutine(Blink());
//
// The first step runs inside StartRoutine. WaitForSeconds counts game time
// and resumes at the first frame, after the one it was issued in, whose time
// has reached the target; WaitForEndOfFrame resumes at the end of the current
// frame. Deactivating or destroying the owner's object, or StopAllRoutines,
// drops its routines. A routine may stop its own owner's routines or
// deactivate its own object from inside a step: its frame is destroyed only
// after the step has suspended or returned. Frames come from a pooled
// allocator, so running routines do not reach the heap once warmed up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>

#include "engine/Coroutine.h"

namespace tf {

class Behaviour;
struct RoutineRecord;

namespace framepool {
void* Allocate(std::size_t size);
void Free(void* p, std::size_t size);
// Fills the free lists ahead (at an engine's start), so that the routines a
// run starts find their frames there.
void Warm();
}  // namespace framepool

class Routine {
 public:
  struct promise_type {
    RoutineRecord* record = nullptr;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
    static void* operator new(std::size_t size) { return framepool::Allocate(size); }
    static void operator delete(void* p, std::size_t size) { framepool::Free(p, size); }
  };
  using Handle = co::coroutine_handle<promise_type>;

  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Routine& operator=(Routine&&) = delete;
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Handle Release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  Handle handle_;
};

struct WaitForSeconds {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Waits one frame: resumes at the next frame's routine step.
struct WaitForNextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

}  // namespace tf
