// Plays a recording: a host of its own around the real one (headless, the
// window or the page), which still draws, shows and paces the frames, while
// every frame's step and input, the pause notifications and the menu's
// operations come from the recording.
#pragma once

#include <string>

#include "app/Recording.h"
#include "engine/Input.h"
#include "engine/PlatformBackend.h"

namespace tf::app {

class ReplayBackend : public PlatformBackend {
 public:
  ReplayBackend(const Recording& recording, PlatformBackend& host);

  double NextDeltaTime() override;
  void PollInput(InputState& input) override;
  void Render() override { host_.Render(); }
  bool HasWindow() const override { return host_.HasWindow(); }
  void Present() override { host_.Present(); }
  int TakePauseChange() override;
  bool ShouldClose() const override { return host_.ShouldClose(); }
  bool ReadFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) override {
    return host_.ReadFrame(rgba, width, height);
  }

  // The pause notifications, the date settings and the menu's operations
  // recorded before frame `frame` (the frame count: after the last frame).
  // "" when they ran, else why the recording does not play on this game.
  std::string BeforeFrame(long frame);
  long frames() const { return recording_.frames; }
  // The player pressed something on the real host (a click, a tap, a key
  // that taps) since the replay began.
  bool HostPressed() const { return hostPressed_; }

 private:
  const Recording& recording_;
  PlatformBackend& host_;
  InputState scratch_;  // what the real host reads, let go
  long frame_ = 0;
  bool hostPressed_ = false;
  size_t event_ = 0;
  size_t step_ = 0;
  std::uint32_t units_ = 1000;
  int width_, height_;
};

}  // namespace tf::app
