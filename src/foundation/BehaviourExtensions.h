// Deferred calls on a behaviour: after a delay of game time, or at the end
// of the current frame. Each is a routine of the owner, so it is dropped
// when the owner stops its routines, is deactivated or destroyed.
#pragma once

#include <utility>

#include "engine/Behaviour.h"
#include "engine/Routine.h"

namespace tf {

class BehaviourExtensions {
 public:
  template <class F>
  static void CallWithDelay(Behaviour& owner, F action, float delay) {
    owner.StartRoutine(Delayed(std::move(action), delay));
  }

  // Runs `action` at the end of this frame, after every update and the
  // drawing of the frame; not in the next frame.
  template <class F>
  static void CallActionNextFrame(Behaviour& owner, F action) {
    owner.StartRoutine(AtEndOfFrame(std::move(action)));
  }

 private:
  // The callable lives in the routine's pooled frame.
  template <class F>
  static Routine Delayed(F action, float delay) {
    co_await WaitForSeconds(delay);
    action();
  }
  template <class F>
  static Routine AtEndOfFrame(F action) {
    co_await WaitForEndOfFrame();
    action();
  }
};

}  // namespace tf
