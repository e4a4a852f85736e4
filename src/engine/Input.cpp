/*
 * Collects raw input between frames and turns it into a state that game code can read for a whole
 * frame. The Inject methods queue touches and set pending button flags; BeginFrame merges them
 * into the touch list and the down and held flags, then clears them for the next frame. The
 * pointer position skips this queue and changes at once. The static Input functions forward to the
 * current engine's InputState.
 */
#include "engine/Input.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Engine.h"

namespace tf {

InputState::InputState() {
  pendingTouches_.reserve(16);
  touches_.reserve(16);
}

void InputState::InjectTouch(int fingerId, TouchPhase phase, Vector2 position) {
  pendingTouches_.push_back({fingerId, phase, position});
}

void InputState::InjectMouseDown(int button, Vector2 position) {
  if (button < 0 || button >= kButtons) return;
  pendingDown_[button] = true;
  mousePosition_ = position;
}

void InputState::InjectMouseUp(int button) {
  if (button < 0 || button >= kButtons) return;
  pendingUp_[button] = true;
}

void InputState::BeginFrame() {
  // Touches that ended last frame are gone; the rest stand still unless
  // this frame's input moves or ends them.
  touches_.erase(
      std::remove_if(touches_.begin(), touches_.end(),
                     [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
      touches_.end());
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0, 0};
  }
  // Events apply in the order they were injected, so the last phase given for a finger is the one
  // the frame shows.
  for (const RawTouch& raw : pendingTouches_) {
    auto it =
        std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == raw.fingerId; });
    if (it == touches_.end()) {
      touches_.push_back({raw.fingerId, raw.position, {0, 0}, raw.phase});
    } else {
      it->deltaPosition = raw.position - it->position;
      it->position = raw.position;
      it->phase = raw.phase;
    }
  }
  pendingTouches_.clear();
  // down_ is overwritten each frame, so a press shows there for one frame, while held_ lasts until
  // a release. The release is applied after the press: a click that starts and ends between two
  // polls gives down true and held false.
  for (int b = 0; b < kButtons; ++b) {
    down_[b] = pendingDown_[b];
    if (pendingDown_[b]) held_[b] = true;
    if (pendingUp_[b]) held_[b] = false;
    pendingDown_[b] = false;
    pendingUp_[b] = false;
  }
}

const Touch& InputState::GetTouch(int index) const {
  if (index < 0 || index >= touchCount()) throw std::out_of_range("Index out of bounds.");
  return touches_[static_cast<size_t>(index)];
}

bool InputState::GetMouseButtonDown(int button) const {
  return button >= 0 && button < kButtons && down_[button];
}
bool InputState::GetMouseButton(int button) const {
  return button >= 0 && button < kButtons && held_[button];
}

int Input::touchCount() {
  return Engine::Current().Input().touchCount();
}
Touch Input::GetTouch(int index) {
  return Engine::Current().Input().GetTouch(index);
}
bool Input::GetMouseButtonDown(int button) {
  return Engine::Current().Input().GetMouseButtonDown(button);
}
bool Input::GetMouseButton(int button) {
  return Engine::Current().Input().GetMouseButton(button);
}
Vector2 Input::mousePosition() {
  return Engine::Current().Input().mousePosition();
}

}  // namespace tf
