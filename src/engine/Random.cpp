#include "engine/Random.h"

#include <algorithm>

namespace tf {

namespace {
using State = std::uint32_t[4];
State state = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x85A308D3u};
State pathState = {0x13198A2Eu, 0x03707344u, 0xA4093822u, 0x299F31D0u};
State firstPath = {0x13198A2Eu, 0x03707344u, 0xA4093822u, 0x299F31D0u};
std::uint64_t pathBase = 0;  // the seed's stream after the shared and the first path's draws
long nextPath = 1;
long path = 0;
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

void Seed(State& s, std::uint64_t& x) {
  const std::uint64_t a = SplitMix(x), b = SplitMix(x);
  s[0] = static_cast<std::uint32_t>(a);
  s[1] = static_cast<std::uint32_t>(a >> 32);
  s[2] = static_cast<std::uint32_t>(b);
  s[3] = static_cast<std::uint32_t>(b >> 32);
  if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
}

std::uint32_t Next(State& s) {
  const std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
  const std::uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 11);
  return result;
}

float Value(State& s) {
  if (!queued.empty()) {
    const float v = queued.front();
    queued.pop_front();
    return v;
  }
  // 24 bits, so every value is exact in a float; both ends can occur.
  return static_cast<float>(Next(s) >> 8) / static_cast<float>((1u << 24) - 1);
}

int IntRange(State& s, int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  if (!queued.empty()) {
    // A queued value v in [0, 1] picks the integer at that fraction of the range.
    const int span = maxExclusive - minInclusive;
    const int i = static_cast<int>(Value(s) * static_cast<float>(span));
    return minInclusive + std::min(i, span - 1);
  }
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(minInclusive + static_cast<std::int64_t>((Next(s) * span) >> 32));
}
}  // namespace

// The shared stream takes the seed's first two numbers, as it always has;
// the path's the next two.
void Random::InitState(std::uint64_t seed) {
  std::uint64_t x = seed;
  Seed(state, x);
  Seed(pathState, x);
  std::copy(pathState, pathState + 4, firstPath);
  pathBase = x;
  nextPath = 1;
  path = 0;
}

std::uint32_t Random::Bits() {
  return NextBits();
}

std::uint32_t Random::NextBits() {
  return Next(state);
}

float Random::value() {
  return Value(state);
}

int Random::Range(int minInclusive, int maxExclusive) {
  return IntRange(state, minInclusive, maxExclusive);
}

void PathRandom::StartAt(long run) {
  nextPath = std::max(1L, run);
}

// Run 1 takes the seed's own path stream; run n the seed's stream n - 1
// numbers of a golden-ratio step on, mixed again.
long PathRandom::NewPath() {
  path = nextPath++;
  if (path == 1) {
    std::copy(firstPath, firstPath + 4, pathState);
  } else {
    std::uint64_t x = pathBase + static_cast<std::uint64_t>(path - 1) * 0xD1B54A32D192ED03ull;
    x = SplitMix(x);
    Seed(pathState, x);
  }
  return path;
}

long PathRandom::run() {
  return path;
}

float PathRandom::value() {
  return Value(pathState);
}

int PathRandom::Range(int minInclusive, int maxExclusive) {
  return IntRange(pathState, minInclusive, maxExclusive);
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
