// A backend to copy when the game moves to a new system: every hook a host
// gives the engine and the session, each with who calls it and when, doing
// what a backend with no device does. Copy this folder to
// src/backends/<api>/, rename the class, fill the hooks in (docs/backends.md
// says how, and in what order a host wires them), and leave any hook the new
// system has no use for as it is here.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/PauseGate.h"
#include "engine/PlatformBackend.h"

namespace tf {

class TemplateBackend : public PlatformBackend {
 public:
  // `fixedDeltaTime` (seconds), when not 0, is every frame's time: a script
  // or a recording runs the same on every machine. 0 measures the device's clock.
  explicit TemplateBackend(double fixedDeltaTime = 0) : fixedDeltaTime_(fixedDeltaTime) {}

  // Engine::RunFrame, step 1, once a frame: seconds since the last frame.
  // A measured time goes through the pause gate's rule (0 while paused, at
  // most PauseGate::MAX_FRAME_TIME after a stall); a fixed one is as given.
  double NextDeltaTime() override;
  // Step 2, once a frame: the device's touches and buttons into `input`
  // (pixels, y up; Input's injection calls). A press that ends a pause goes
  // nowhere else: ask `gate_.Swallows()` first.
  void PollInput(InputState& input) override;
  // Step 6, once a frame: draw the scene (a GlRenderer where GLES 3 is
  // there, else a renderer of the engine's DrawList of your own).
  void Render() override {}

  // Whether anything draws: false skips what only a picture shows.
  bool DrawsFrames() const override { return false; }
  // The session asks these after every frame, in this order.
  bool HasWindow() const override { return false; }
  void Present() override {}                                     // show the frame just drawn
  int TakePauseChange() override { return gate_.TakeChange(); }  // +1 paused, -1 resumed, 0 none
  bool ShouldClose() const override { return false; }            // the player closed the game
  // The frame just drawn, top row first (for --screenshot); false: cannot.
  bool ReadFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) override;

  // The system's notifications, from its own callbacks: the game's window or
  // page went away (focus lost, hidden, minimised) or came back, and the
  // player's own pause key.
  void SetAway(bool away) { gate_.SetAway(away); }
  void RequestPause() { gate_.Request(); }

 private:
  double fixedDeltaTime_;
  double lastClock_ = 0;  // seconds, the device clock at the last frame
  PauseGate gate_;
};

}  // namespace tf
