/*
 * Plays a tap or an upward swipe at the middle of the screen into the current engine's input. The
 * first phase goes in at once; later touch phases wait in the caller's queue, so the touch only
 * ends if that queue is run on.
 */
#include "app/Gestures.h"

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Screen.h"

namespace tf::app {

namespace {
bool TouchBuild() {
  return Application::platform() == RuntimePlatform::Android;
}
Vector2 Centre() {
  return {static_cast<float>(Screen::width()) / 2, static_cast<float>(Screen::height()) / 2};
}
}  // namespace

void InjectTap(FrameQueue& later) {
  InputState& input = Engine::Current().Input();
  const Vector2 p = Centre();
  if (TouchBuild()) {
    input.InjectTouch(0, TouchPhase::Began, p);
    later.push_back([p] { Engine::Current().Input().InjectTouch(0, TouchPhase::Ended, p); });
  } else {
    input.InjectMouseDown(0, p);
  }
}

void InjectSwipeUp(FrameQueue& later) {
  InputState& input = Engine::Current().Input();
  const Vector2 p = Centre();
  if (TouchBuild()) {
    // The swipe ends a fifth of the screen's height from its start: 960 high, from 480 to 672.
    const Vector2 up = p + Vector2{0, static_cast<float>(Screen::height()) * 0.2f};
    input.InjectTouch(0, TouchPhase::Began, p);
    later.push_back([up] { Engine::Current().Input().InjectTouch(0, TouchPhase::Moved, up); });
    later.push_back([up] { Engine::Current().Input().InjectTouch(0, TouchPhase::Ended, up); });
  } else {
    input.InjectMouseDown(1, p);
  }
}

int GestureFrames() {
  return TouchBuild() ? 3 : 2;
}

}  // namespace tf::app
