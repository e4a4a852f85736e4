#include "backends/template/TemplateBackend.h"

#include <chrono>

#include "engine/Input.h"

namespace tf {

namespace {
// The device's clock in seconds: a monotonic one, never set back (put the
// system's own here where it has one).
double DeviceClock() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

double TemplateBackend::NextDeltaTime() {
  const double now = DeviceClock();
  const double measured = lastClock_ > 0 ? now - lastClock_ : 0;
  lastClock_ = now;
  if (fixedDeltaTime_ > 0) return fixedDeltaTime_;
  return gate_.FrameTime(measured);
}

void TemplateBackend::PollInput(InputState& /*input*/) {
  // For each press the system reports since the last frame:
  //   if (gate_.Swallows()) continue;   // it ends a pause and does nothing else
  //   then hand it to `input` (a touch with its phase, or a mouse button).
}

bool TemplateBackend::ReadFrame(std::vector<std::uint8_t>& /*rgba*/, int& /*width*/, int& /*height*/) {
  return false;
}

}  // namespace tf
