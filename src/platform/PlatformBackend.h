// The hooks a backend (headless, desktop window, browser) gives the engine.
// Engine::RunFrame calls them at their step of the frame.
#pragma once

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
};

}  // namespace tf
