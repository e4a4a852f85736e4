// Game time of the current engine, as game code reads it, and the device's
// monotonic clock, which runs on whatever game time does.
#pragma once

#include <cstdint>

#include "engine/Function.h"

namespace tf {

class Time {
 public:
  static float deltaTime();              // seconds this frame lasts
  static double time();                  // game seconds since start-up
  static double realtimeSinceStartup();  // seconds, not slowed by pauses
  static long frameCount();              // frames run so far (the current one included)

  // Seconds of the device's monotonic clock: never set back, and as fast as
  // the wall's, however fast a headless run plays or however long a window
  // waits in the background. Tests may give their own (empty: the device's).
  static double deviceSeconds();
  static void UseDeviceClock(Function<double()> clock);
  // The system's monotonic clock in nanoseconds (steady_clock's source,
  // read without the standard clock, whose error path brings printf into
  // the page's download).
  static std::uint64_t monotonicNanoseconds();
};

}  // namespace tf
