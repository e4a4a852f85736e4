// What a session's recording sees of each frame: the time step and the raw
// input the frame reads, at the moment it reads them, and the application's
// pause notifications. The tap may round a value to what it keeps, and the
// frame then uses the rounded value, so that what is kept is what was played.
#pragma once

namespace tf {

class InputState;

class FrameTap {
 public:
  virtual ~FrameTap() = default;
  // Step 1: the step the host gave; returns the step the frame uses.
  virtual double FrameTime(double dt) = 0;
  // Step 2, before the raw input becomes this frame's input.
  virtual void FrameInput(InputState& input) = 0;
  // A pause (true) or resume (false) notification, outside the frame.
  virtual void Pause(bool paused) = 0;
};

}  // namespace tf
