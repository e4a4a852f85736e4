#include "engine/audio/SynthKit.h"

namespace tf::synth {

namespace {

// A biquad in Q30 with state in Q23 (Q15 signals shifted up by 8 bits).
struct Biquad {
  i64 b0, b1, b2, a1, a2;
  i64 x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  i64 Step(i64 x) {
    const i64 y = (b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2) >> 30;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

}  // namespace

i64 WeightedMeanSquare(const std::vector<i64>& x) {
  Biquad shelf{1643728255, -2846468095, 1255289104, -1786336076, 765143515};
  Biquad highPass{kOne30, -2 * kOne30, kOne30, -2135854674, 1062144377};
  i64 sum = 0;
  for (int pass = 0; pass < 2; ++pass) {
    for (const i64 v : x) {
      const i64 y = highPass.Step(shelf.Step(v << 8)) >> 8;
      if (pass == 1) sum += y * y;
    }
  }
  return sum / std::max<i64>(1, static_cast<i64>(x.size()));
}

namespace {

// The largest magnitude of the loop's waveform between x[i] and x[i + 1]
// (itself included), by a 12-tap windowed-sinc interpolation at quarters.
i64 TruePeakAt(const std::vector<i64>& x, size_t i) {
  static constexpr i64 kTaps[3][12] = {{-53, 339, -986, 2265, -5288, 29361, 9455, -3388, 1515, -607, 160, -5},
                                       {-32, 339, -1103, 2624, -5930, 20487, 20487, -5930, 2624, -1103, 339, -32},
                                       {-5, 160, -607, 1515, -3388, 9455, 29361, -5288, 2265, -986, 339, -53}};
  const auto n = static_cast<i64>(x.size());
  i64 peak = x[i] < 0 ? -x[i] : x[i];
  for (const auto& taps : kTaps) {
    i64 v = 0;
    for (i64 k = 0; k < 12; ++k) v += taps[k] * x[static_cast<size_t>(((static_cast<i64>(i) + k - 5) % n + n) % n)];
    v >>= 15;
    peak = std::max(peak, v < 0 ? -v : v);
  }
  return peak;
}

}  // namespace

std::vector<float> Limited(const std::vector<i64>& x, i64 ceiling, bool wraps) {
  const size_t n = x.size();
  constexpr i64 kUnity = 1 << 16;
  std::vector<i64> gain(n, kUnity);
  for (size_t i = 0; i < n; ++i) {
    const i64 peak = TruePeakAt(x, i);
    if (peak > ceiling) gain[i] = ceiling * kUnity / peak;
  }
  const i64 attack = kUnity / Ms(1) * 2 / 3, release = kUnity / Ms(120);
  for (int pass = 0; pass < (wraps ? 2 : 1); ++pass) {
    for (size_t k = n; k-- > 0;) {
      if (wraps || k + 1 < n) gain[k] = std::min(gain[k], gain[(k + 1) % n] + attack);
    }
    for (size_t k = 0; k < n; ++k) {
      if (wraps || k > 0) gain[k] = std::min(gain[k], gain[(k + n - 1) % n] + release);
    }
  }
  std::vector<float> out(n);
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<float>(x[i] * gain[i] >> 16) / 32768.0f;
  return out;
}

std::vector<float> Master(const Mix& m, i64 loudness, i64 ceiling) {
  std::vector<i64> x(m.data.begin(), m.data.end());
  const i64 ms = std::max<i64>(1, WeightedMeanSquare(x));
  const i64 scale = Isqrt((loudness << 32) / ms);  // Q16
  for (i64& v : x) v = v * scale >> 16;
  return Limited(x, ceiling, true);
}

}  // namespace tf::synth
