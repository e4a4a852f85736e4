// The hooks a host (headless, desktop window, browser page) gives the
// engine and the session that runs it. Engine::RunFrame calls the first
// three at their step of the frame; the session calls the window's hooks
// after each frame.
#pragma once

#include <cstdint>
#include <vector>

namespace tf {

class InputState;

class PlatformBackend {
 public:
  virtual ~PlatformBackend() = default;
  // Step 1: the frame time in seconds (fixed, or measured and clamped).
  virtual double NextDeltaTime() = 0;
  // Step 2: hands this frame's device input to the engine's input state.
  virtual void PollInput(InputState& /*input*/) {}
  // Step 6: draws the scene, then the canvases by sorting order.
  virtual void Render() {}

  // Whether anything reads the scene's looks (a renderer, or tests of what
  // is drawn): without, looks that only a picture shows (trails) keep nothing.
  virtual bool DrawsFrames() const { return true; }
  // A host with a window (or a page's canvas) shows frames and has a focus.
  virtual bool HasWindow() const { return false; }
  // Shows the frame just drawn (after any screenshot of it).
  virtual void Present() {}
  // Pause notifications the host produced since the last call: +1 pause, -1 resume, 0 none.
  virtual int TakePauseChange() { return 0; }
  // True once the player has closed the window.
  virtual bool ShouldClose() const { return false; }
  // The frame just drawn (top row first, RGBA), before it is shown; false when it cannot be read.
  virtual bool ReadFrame(std::vector<std::uint8_t>& /*rgba*/, int& /*width*/, int& /*height*/) { return false; }
};

}  // namespace tf
