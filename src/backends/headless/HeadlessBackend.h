// The headless backend: no window, no sound device, a fixed time step. The
// same game runs as fast as the CPU allows; URLs are recorded, not opened.
#pragma once

#include "engine/PlatformBackend.h"

namespace tf {

class HeadlessBackend : public PlatformBackend {
 public:
  explicit HeadlessBackend(double fixedDeltaTime) : dt_(fixedDeltaTime) {}
  double NextDeltaTime() override { return dt_; }

 private:
  double dt_;
};

}  // namespace tf
