#include "engine/Random.h"

#include <algorithm>

namespace tf {

namespace {
std::uint32_t state[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x85A308D3u};
std::deque<float> queued;

std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::uint32_t Rotl(std::uint32_t x, int k) {
  return (x << k) | (x >> (32 - k));
}
}  // namespace

void Random::InitState(std::uint64_t seed) {
  std::uint64_t x = seed;
  const std::uint64_t a = SplitMix(x), b = SplitMix(x);
  state[0] = static_cast<std::uint32_t>(a);
  state[1] = static_cast<std::uint32_t>(a >> 32);
  state[2] = static_cast<std::uint32_t>(b);
  state[3] = static_cast<std::uint32_t>(b >> 32);
  if ((state[0] | state[1] | state[2] | state[3]) == 0) state[0] = 1;
}

std::uint32_t Random::Bits() {
  return NextBits();
}

std::uint32_t Random::NextBits() {
  const std::uint32_t result = Rotl(state[1] * 5, 7) * 9;
  const std::uint32_t t = state[1] << 9;
  state[2] ^= state[0];
  state[3] ^= state[1];
  state[1] ^= state[2];
  state[0] ^= state[3];
  state[2] ^= t;
  state[3] = Rotl(state[3], 11);
  return result;
}

float Random::value() {
  if (!queued.empty()) {
    const float v = queued.front();
    queued.pop_front();
    return v;
  }
  // 24 bits, so every value is exact in a float; both ends can occur.
  return static_cast<float>(NextBits() >> 8) / static_cast<float>((1u << 24) - 1);
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  if (!queued.empty()) {
    // A queued value v in [0, 1] picks the integer at that fraction of the range.
    const int span = maxExclusive - minInclusive;
    const int i = static_cast<int>(value() * static_cast<float>(span));
    return minInclusive + std::min(i, span - 1);
  }
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(minInclusive + static_cast<std::int64_t>((NextBits() * span) >> 32));
}

namespace {
// Straight from the generator: queued test values only steer the game's
// decisions (value() and integer ranges), never positions.
float Unit() {
  return static_cast<float>(Random::Bits() >> 8) / static_cast<float>((1u << 24) - 1);
}
}  // namespace

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Unit();
}

Vector3 Random::insideUnitSphere() {
  while (true) {
    const Vector3 p{Unit() * 2 - 1, Unit() * 2 - 1, Unit() * 2 - 1};
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

void Random::QueueValues(std::initializer_list<float> values) {
  queued.insert(queued.end(), values);
}
void Random::ClearQueuedValues() {
  queued.clear();
}

}  // namespace tf
