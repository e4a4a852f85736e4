#include "engine/Time.h"

#include <chrono>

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
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Time::UseDeviceClock(Function<double()> clock) {
  deviceClock = std::move(clock);
}

long Time::frameCount() {
  return Engine::Current().Time().frameCount;
}

}  // namespace tf
