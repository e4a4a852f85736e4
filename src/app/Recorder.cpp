/*
 * Writes the running session into a RecordingWriter as the engine taps it. The constructor writes
 * the header and makes the object the active one, which RecordCall and RecordDate look up. In a
 * frame, FrameTime has to come before FrameInput: it keeps the rounded step, and FrameInput writes
 * the changes of screen and input and then closes the frame with that step. Both hand the rounded
 * values back to the game.
 */
#include "app/Recorder.h"

#include "engine/Input.h"
#include "engine/Screen.h"

#ifndef TILEFALL_BUILD_ID
#define TILEFALL_BUILD_ID "tilefall"
#endif

namespace tf::app {

namespace {
SessionRecorder* active = nullptr;
}  // namespace

const char* BuildIdentity() {
  return TILEFALL_BUILD_ID;
}

SessionRecorder::SessionRecorder(const RecordingHeader& header) : width_(header.width), height_(header.height) {
  writer_.Begin(header);
  active = this;
}

SessionRecorder::~SessionRecorder() {
  // A newer recorder may have taken the place already; it stays active.
  if (active == this) active = nullptr;
}

SessionRecorder* SessionRecorder::Active() {
  return active;
}

double SessionRecorder::FrameTime(double dt) {
  step_ = StepUnits(dt);
  return StepSeconds(step_);
}

void SessionRecorder::FrameInput(InputState& input) {
  if (Screen::width() != width_ || Screen::height() != height_) {
    width_ = Screen::width();
    height_ = Screen::height();
    writer_.ScreenSize(width_, height_);
  }
  Vector2& mouse = input.PendingMousePosition();
  const std::int32_t mx = PlaceUnits(mouse.x), my = PlaceUnits(mouse.y);
  mouse = {PlacePixels(mx), PlacePixels(my)};
  if (mx != mouseX_ || my != mouseY_) {
    mouseX_ = mx;
    mouseY_ = my;
    writer_.MousePlace(mx, my);
  }
  for (int b = 0; b < InputState::kButtons; ++b) {
    if (input.PendingDown(b)) writer_.MouseDown(b);
    if (input.PendingUp(b)) writer_.MouseUp(b);
  }
  for (InputState::RawTouch& t : input.PendingTouches()) {
    const std::int32_t x = PlaceUnits(t.position.x), y = PlaceUnits(t.position.y);
    t.position = {PlacePixels(x), PlacePixels(y)};
    t.fingerId = t.fingerId < 0 ? 0 : t.fingerId > kMaxFingerId ? kMaxFingerId : t.fingerId;
    writer_.Touch(t.fingerId, static_cast<int>(t.phase), x, y);
  }
  // Last, since a reader gives events to the frame whose token follows them.
  writer_.Frame(step_);
}

void SessionRecorder::Pause(bool paused) {
  writer_.Pause(paused);
}

void RecordCall(const std::string& name, const std::string& argument) {
  if (active) active->Call(name, argument);
}

void RecordDate(LocalTime t) {
  if (active) active->Date(t);
}

}  // namespace tf::app
