/*
 * Feeds a recording to the game in place of live input: time steps, input and screen size come
 * from it, while the real host is still polled and paced. BeforeFrame has to come first for a
 * frame, as it sets the frame number and event cursor that NextDeltaTime and PollInput go by.
 * Frames must be played in rising order, because neither cursor moves back.
 */
#include "app/Replay.h"

#include "app/Operations.h"
#include "engine/Application.h"
#include "engine/LocalClock.h"
#include "engine/Screen.h"

namespace tf::app {

namespace {
bool BeforeInput(EventKind k) {
  return k == EventKind::Pause || k == EventKind::Resume || k == EventKind::Call || k == EventKind::Date;
}
}  // namespace

ReplayBackend::ReplayBackend(const Recording& recording, PlatformBackend& host)
    : recording_(recording), host_(host), width_(recording.header.width), height_(recording.header.height) {}

// Leaves the cursor on the frame's first event, so that PollInput can scan the same range again
// for the input this pass skips. At a recorded call that cannot run it returns the reason at once,
// with the frame's earlier events already applied.
std::string ReplayBackend::BeforeFrame(long frame) {
  frame_ = frame;
  const auto& events = recording_.events;
  while (event_ < events.size() && events[event_].frame < frame) ++event_;
  for (size_t i = event_; i < events.size() && events[i].frame == frame; ++i) {
    const RecordedEvent& e = events[i];
    if (!BeforeInput(e.kind)) continue;
    switch (e.kind) {
      case EventKind::Pause: Application::NotifyPause(true); break;
      case EventKind::Resume: Application::NotifyPause(false); break;
      case EventKind::Date: LocalClock::Set(LocalTime{std::chrono::seconds{e.when}}); break;
      case EventKind::Call: {
        const std::string at = "frame " + std::to_string(frame) + ": call " + e.name;
        const Operation* op = Operations::Find(e.name);
        if (!op) return at + ": no such operation";
        Component* target = Operations::FirstActive(op->className);
        if (!target) return at + ": no active " + op->className;
        if (std::string why = Operations::Refusal(*op, *target, e.argument); !why.empty()) {
          return at + ": " + why;  // NOLINT(performance-inefficient-string-concatenation): once, at the end
        }
        op->run(*target, e.argument);
        break;
      }
      default: break;
    }
  }
  return "";
}

double ReplayBackend::NextDeltaTime() {
  host_.NextDeltaTime();  // a window still paces its frames
  // Takes the last change at or before this frame: with 1000 units from frame 0 and 2000 from
  // frame 5, frames 0 to 4 last 1/60 s and later ones 1/30 s.
  const auto& steps = recording_.steps;
  while (step_ < steps.size() && steps[step_].frame <= frame_) units_ = steps[step_++].units;
  return StepSeconds(units_);
}

void ReplayBackend::PollInput(InputState& input) {
  host_.PollInput(scratch_);
  for (int b = 0; b < InputState::kButtons; ++b) hostPressed_ = hostPressed_ || scratch_.PendingDown(b);
  for (const InputState::RawTouch& t : scratch_.PendingTouches()) {
    hostPressed_ = hostPressed_ || t.phase == TouchPhase::Began;
  }
  scratch_.BeginFrame();
  const auto& events = recording_.events;
  for (size_t i = event_; i < events.size() && events[i].frame == frame_; ++i) {
    const RecordedEvent& e = events[i];
    switch (e.kind) {
      case EventKind::ScreenSize:
        width_ = e.a;
        height_ = e.b;
        break;
      case EventKind::MousePlace: input.PendingMousePosition() = {PlacePixels(e.x), PlacePixels(e.y)}; break;
      // The press lands at the place set last, so its MousePlace must come earlier in the
      // recording.
      case EventKind::MouseDown: input.InjectMouseDown(e.a, input.PendingMousePosition()); break;
      case EventKind::MouseUp: input.InjectMouseUp(e.a); break;
      case EventKind::Touch:
        input.InjectTouch(e.a, static_cast<TouchPhase>(e.b), {PlacePixels(e.x), PlacePixels(e.y)});
        break;
      default: break;
    }
  }
  // The recorded screen, whatever the window's size now.
  Screen::SetSize(width_, height_);
}

// Drops the host's own pause change, as recorded pauses arrive through BeforeFrame.
int ReplayBackend::TakePauseChange() {
  host_.TakePauseChange();
  return 0;
}

}  // namespace tf::app
