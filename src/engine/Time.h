// Game time of the current engine, as game code reads it.
#pragma once

namespace tf {

class Time {
 public:
  static float deltaTime();              // seconds this frame lasts
  static double time();                  // game seconds since start-up
  static double realtimeSinceStartup();  // seconds, not slowed by pauses
  static long frameCount();              // frames run so far (the current one included)
};

}  // namespace tf
