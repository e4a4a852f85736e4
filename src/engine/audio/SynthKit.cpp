/*
 * Masters a signal in small steps, so that a caller can spread the work out. Each Step call
 * handles one block of the current stage, with at_ holding the place between calls, and Begin sets
 * up the next stage when one ends. The limiter first finds the gain each sample needs, then
 * smooths these gains backwards and forwards, and only then applies them. Limited and Master run
 * the same steps to the end at once.
 */
#include "engine/audio/SynthKit.h"

#include <utility>

namespace tf::synth {

namespace {

constexpr i64 kUnity = 1 << 16;
// Samples of one stage in a step: a few milliseconds of work on a phone.
constexpr size_t kBlock = 16384;

// The largest magnitude of the loop's waveform between x[i] and x[i + 1]
// (itself included), by a 12-tap windowed-sinc interpolation at quarters.
i64 TruePeakAt(const std::vector<i64>& x, size_t i) {
  // Each row adds up to 32768, so the shift by 15 below keeps the signal's level.
  static constexpr i64 kTaps[3][12] = {{-53, 339, -986, 2265, -5288, 29361, 9455, -3388, 1515, -607, 160, -5},
                                       {-32, 339, -1103, 2624, -5930, 20487, 20487, -5930, 2624, -1103, 339, -32},
                                       {-5, 160, -607, 1515, -3388, 9455, 29361, -5288, 2265, -986, 339, -53}};
  const auto n = static_cast<i64>(x.size());
  i64 peak = x[i] < 0 ? -x[i] : x[i];
  for (const auto& taps : kTaps) {
    i64 v = 0;
    // Tap 5 falls on x[i] and tap 6 on x[i + 1]. Adding n after the remainder brings negative
    // positions back into range, as the signal is read round its ends.
    for (i64 k = 0; k < 12; ++k) v += taps[k] * x[static_cast<size_t>(((static_cast<i64>(i) + k - 5) % n + n) % n)];
    v >>= 15;
    peak = std::max(peak, v < 0 ? -v : v);
  }
  return peak;
}

}  // namespace

// A biquad in Q30 with state in Q23 (Q15 signals shifted up by 8 bits).
i64 Mastering::Biquad::Step(i64 x) {
  const i64 y = (b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2) >> 30;
  x2 = x1;
  x1 = x;
  y2 = y1;
  y1 = y;
  return y;
}

Mastering::Mastering(std::vector<i64> x, i64 loudness, i64 ceiling, bool wraps)
    : x_(std::move(x)), loudness_(loudness), ceiling_(ceiling), wraps_(wraps) {
  // Without a loudness, measuring and scaling are skipped and the level stays as given.
  Begin(loudness_ > 0 ? Stage::Measure : Stage::Peaks);
}

void Mastering::Begin(Stage stage) {
  stage_ = stage;
  const size_t n = x_.size();
  // The attack runs backwards, so at_ starts one past the last sample.
  at_ = stage == Stage::Attack ? n : 0;
  if (stage == Stage::Peaks) gain_.assign(n, kUnity);
  if (stage == Stage::Out) out_.resize(n);
  if (stage == Stage::Done) {
    x_ = {};
    gain_ = {};
  }
}

bool Mastering::Step() {
  const size_t n = x_.size();
  switch (stage_) {
    case Stage::Measure: {
      const size_t end = std::min(2 * n, at_ + kBlock);
      for (; at_ < end; ++at_) {
        const i64 y = highPass_.Step(shelf_.Step(x_[at_ % n] << 8)) >> 8;
        // The first round only settles the filters; the second is summed.
        if (at_ >= n) sum_ += y * y;
      }
      if (at_ == 2 * n) {
        const i64 ms = std::max<i64>(1, sum_ / std::max<i64>(1, static_cast<i64>(n)));
        // The root of the power ratio, in Q16: a loudness four times the measured mean square
        // gives 131072, which doubles the samples.
        scale_ = Isqrt((loudness_ << 32) / ms);
        Begin(Stage::Scale);
      }
      break;
    }
    case Stage::Scale: {
      const size_t end = std::min(n, at_ + kBlock);
      for (; at_ < end; ++at_) x_[at_] = x_[at_] * scale_ >> 16;
      if (at_ == n) Begin(Stage::Peaks);
      break;
    }
    case Stage::Peaks: {
      // A quarter block, because each sample here costs 36 multiplications.
      const size_t end = std::min(n, at_ + kBlock / 4);
      for (; at_ < end; ++at_) {
        const i64 peak = TruePeakAt(x_, at_);
        // With a ceiling of 16384, a peak of 32768 gets gain 32768, one half in Q16.
        if (peak > ceiling_) gain_[at_] = ceiling_ * kUnity / peak;
      }
      if (at_ == n) Begin(Stage::Attack);
      break;
    }
    case Stage::Attack: {
      // 65536 / 44 * 2 / 3 is 992 a sample, so a full rise takes about 66 samples, or 1.5 ms.
      const i64 attack = kUnity / Ms(1) * 2 / 3;
      const size_t end = at_ > kBlock ? at_ - kBlock : 0;
      for (; at_ > end; --at_) {
        const size_t k = at_ - 1;
        // Taking the minimum can only lower a gain, so smoothing never lifts one above what its
        // peak allows.
        if (wraps_ || k + 1 < n) gain_[k] = std::min(gain_[k], gain_[(k + 1) % n] + attack);
      }
      if (at_ == 0) Begin(Stage::Release);
      break;
    }
    case Stage::Release: {
      // 65536 / 5292 gives 12 a sample, so full recovery takes about 5460 samples.
      const i64 release = kUnity / Ms(120);
      const size_t end = std::min(n, at_ + kBlock);
      for (; at_ < end; ++at_) {
        if (wraps_ || at_ > 0) gain_[at_] = std::min(gain_[at_], gain_[(at_ + n - 1) % n] + release);
      }
      // A loop is smoothed twice, because the first pass reaches the seam before the gains on its
      // other side are final.
      if (at_ == n) Begin(++pass_ < (wraps_ ? 2 : 1) ? Stage::Attack : Stage::Out);
      break;
    }
    case Stage::Out: {
      const size_t end = std::min(n, at_ + kBlock);
      for (; at_ < end; ++at_) out_[at_] = static_cast<float>(x_[at_] * gain_[at_] >> 16) / 32768.0f;
      if (at_ == n) Begin(Stage::Done);
      break;
    }
    case Stage::Done: break;
  }
  return stage_ == Stage::Done;
}

std::vector<float> Limited(const std::vector<i64>& x, i64 ceiling, bool wraps) {
  // Loudness 0 makes the constructor go straight to the limiter.
  Mastering m(x, 0, ceiling, wraps);
  while (!m.Step()) {
  }
  return m.Take();
}

std::vector<float> Master(const Mix& m, i64 loudness, i64 ceiling) {
  Mastering mastering(std::vector<i64>(m.data.begin(), m.data.end()), loudness, ceiling, true);
  while (!mastering.Step()) {
  }
  return mastering.Take();
}

}  // namespace tf::synth
