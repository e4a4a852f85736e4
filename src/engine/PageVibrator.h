// The browser's vibrator (navigator.vibrate), for the game's vibration
// service on the page. The page's host installs one; elsewhere there is none.
// Durations are in milliseconds; a pattern is off/on durations starting with
// off, repeated from index `repeat` until Cancel (-1: once).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace tf {

class PageVibrator {
 public:
  virtual ~PageVibrator() = default;
  virtual bool Available() = 0;  // the device has something to shake
  virtual void Once(std::int64_t milliseconds) = 0;
  virtual void Pattern(const std::vector<std::int64_t>& pattern, int repeat) = 0;
  virtual void Cancel() = 0;

  static PageVibrator* Current();  // null off the page
  static void Use(std::shared_ptr<PageVibrator> vibrator);
};

}  // namespace tf
