// The running session's recording: it sees every frame's step and input
// through the engine's tap (rounding them to what the format keeps, so the
// frame plays what is kept), the pause notifications, and the menu
// operations and clock settings of the automation and the bot.
#pragma once

#include <string>

#include "app/Recording.h"
#include "engine/FrameTap.h"
#include "engine/LocalClock.h"

namespace tf::app {

class SessionRecorder : public FrameTap {
 public:
  explicit SessionRecorder(const RecordingHeader& header);
  ~SessionRecorder() override;
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  double FrameTime(double dt) override;
  void FrameInput(InputState& input) override;
  void Pause(bool paused) override;
  void Call(const std::string& name, const std::string& argument) { writer_.Call(name, argument); }
  void Date(LocalTime t) { writer_.Date(t.time_since_epoch().count()); }

  const RecordingWriter& writer() const { return writer_; }
  // The recorder of the session that is running, or null.
  static SessionRecorder* Active();

 private:
  RecordingWriter writer_;
  std::uint32_t step_ = 0;
  int width_, height_;
  std::int32_t mouseX_ = 0, mouseY_ = 0;
};

// What the automation and the bot do outside the input, for the running
// session's recording (nothing when none records).
void RecordCall(const std::string& name, const std::string& argument);
void RecordDate(LocalTime t);

// The running build's identity, as a recording names it.
const char* BuildIdentity();

}  // namespace tf::app
