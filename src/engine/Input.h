// Touches (phase and pixel position, y up) and mouse buttons for the
// current frame. Backends and the automation interface inject raw input;
// the engine turns it into this frame's state at step 2.
#pragma once

#include <vector>

#include "engine/Math.h"

namespace tf {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position{0, 0};
  Vector2 deltaPosition{0, 0};
  TouchPhase phase = TouchPhase::Began;
};

class InputState {
 public:
  InputState();
  // Raw input for the next poll (from a backend or the automation interface).
  void InjectTouch(int fingerId, TouchPhase phase, Vector2 position);
  void InjectMouseDown(int button, Vector2 position);
  void InjectMouseUp(int button);
  // The pointer's place; a press injected this frame keeps its own place.
  void InjectMousePosition(Vector2 position) {
    if (!pendingDown_[0] && !pendingDown_[1]) mousePosition_ = position;
  }

  // Step 2: touches not updated this frame become stationary; touches that
  // ended or were cancelled last frame are gone.
  void BeginFrame();

  // The raw input waiting for the next poll, as a recording reads (and
  // rounds) it just before the poll.
  struct RawTouch {
    int fingerId;
    TouchPhase phase;
    Vector2 position;
  };
  static constexpr int kButtons = 3;
  std::vector<RawTouch>& PendingTouches() { return pendingTouches_; }
  bool PendingDown(int button) const { return pendingDown_[button]; }
  bool PendingUp(int button) const { return pendingUp_[button]; }
  Vector2& PendingMousePosition() { return mousePosition_; }

  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButton(int button) const;
  Vector2 mousePosition() const { return mousePosition_; }

 private:
  std::vector<RawTouch> pendingTouches_;
  std::vector<Touch> touches_;
  bool pendingDown_[kButtons] = {};
  bool down_[kButtons] = {};
  bool held_[kButtons] = {};
  bool pendingUp_[kButtons] = {};
  Vector2 mousePosition_{0, 0};
};

// Static face of the current engine's input, as game code reads it.
class Input {
 public:
  static int touchCount();
  static Touch GetTouch(int index);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static Vector2 mousePosition();
};

}  // namespace tf
