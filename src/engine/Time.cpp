/*
 * Reads game time from the current engine at each call, and device time from the system's
 * monotonic clock. A clock given to UseDeviceClock replaces what deviceSeconds returns, while
 * monotonicNanoseconds still reads the system.
 */
#include "engine/Time.h"

#include <time.h>

#include "engine/Engine.h"

namespace tf {

float Time::deltaTime() {
  return static_cast<float>(Engine::Current().Time().deltaTime);
}
double Time::time() {
  return Engine::Current().Time().time;
}
double Time::realtimeSinceStartup() {
  return Engine::Current().Time().realtimeSinceStartup;
}
namespace {
Function<double()> deviceClock;
}  // namespace

double Time::deviceSeconds() {
  if (deviceClock) return deviceClock();
  return static_cast<double>(monotonicNanoseconds()) * 1e-9;
}

std::uint64_t Time::monotonicNanoseconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  // Widened before the multiplication, so the product is worked out in 64 bits.
  return static_cast<std::uint64_t>(t.tv_sec) * 1000000000u + static_cast<std::uint64_t>(t.tv_nsec);
}

void Time::UseDeviceClock(Function<double()> clock) {
  deviceClock = std::move(clock);
}

long Time::frameCount() {
  return Engine::Current().Time().frameCount;
}

}  // namespace tf
