#include "engine/Time.h"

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
long Time::frameCount() {
  return Engine::Current().Time().frameCount;
}

}  // namespace tf
