// The headless backend: no window, no sound device, a fixed time step. The
// same game runs as fast as the CPU allows; URLs are recorded, not opened.
// Nothing is drawn unless `drawn` says a test reads the draw list.
#pragma once

#include "engine/PlatformBackend.h"

namespace tf {

class HeadlessBackend : public PlatformBackend {
 public:
  explicit HeadlessBackend(double fixedDeltaTime, bool drawn = false) : dt_(fixedDeltaTime), drawn_(drawn) {}
  double NextDeltaTime() override { return dt_; }
  bool DrawsFrames() const override { return drawn_; }

 private:
  double dt_;
  bool drawn_;
};

}  // namespace tf
