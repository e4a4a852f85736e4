// The page's vibrator: navigator.vibrate through the page's script
// (window.tilefallVibrator), which also repeats a pattern until cancelled;
// available only on a touch screen whose browser has navigator.vibrate.
#pragma once

#include "engine/PageVibrator.h"

namespace tf {

class WebVibrator : public PageVibrator {
 public:
  bool Available() override;
  void Once(std::int64_t milliseconds) override;
  void Pattern(const std::vector<std::int64_t>& pattern, int repeat) override;
  void Cancel() override;
};

}  // namespace tf
