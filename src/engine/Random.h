// The one shared random generator, and the path's stream beside it. Numbers
// come from our own generator (xoshiro128**) and our own mapping to ranges,
// so a seed gives the same numbers on every platform and standard library.
#pragma once

#include <cstdint>
#include <deque>

#include "engine/Math.h"

namespace tf {

class Random {
 public:
  static void InitState(std::uint64_t seed);
  static float value();                                        // in [0, 1]
  static int Range(int minInclusive, int maxExclusive);        // min when max <= min
  static float Range(float minInclusive, float maxInclusive);  // never from the test queue
  static Vector3 insideUnitSphere();

  // Tests: the next draws return these, in order (value() as given; an
  // integer range picks the integer at that fraction of the range).
  static void QueueValues(std::initializer_list<float> values);
  static void ClearQueuedValues();

  static std::uint32_t Bits();  // 32 raw bits of the generator

 private:
  static std::uint32_t NextBits();
};

// The path's own stream, seeded with the shared one: the tiles, gaps, spikes
// and gems laid ahead depend on the seed alone, never on what else drew
// numbers in between (a player's jumps and landings, the effects, when the
// run began), so a recording's seed lays its path for anyone who plays it.
// Values queued by tests serve both streams, in order of the draws.
class PathRandom {
 public:
  static float value();                                  // in [0, 1]
  static int Range(int minInclusive, int maxExclusive);  // min when max <= min
};

}  // namespace tf
