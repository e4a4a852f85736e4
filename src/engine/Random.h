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
// Each run's path is a stream of its own too, from the seed and the run's
// number in the session: a later run of a recording is laid again by a new
// session that starts at that number. Run 1 lays what the seed alone laid.
// Values queued by tests serve both streams, in order of the draws.
class PathRandom {
 public:
  // The number the session's first path takes (1 unless told otherwise).
  static void StartAt(long run);
  // A new run's path: its stream set for the next number, which it returns.
  static long NewPath();
  static long run();                                     // the number of the path being laid (0 before the first)
  static float value();                                  // in [0, 1]
  static int Range(int minInclusive, int maxExclusive);  // min when max <= min
};

}  // namespace tf
