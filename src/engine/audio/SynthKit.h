// The synthesis kit: what any game's synthesised sound is made of.
// Everything is integer arithmetic (fixed-point oscillators, envelopes and
// filters, noise from fixed seeds, lengths in whole samples), so every
// platform and compiler makes the same samples, bit for bit. Signals are
// Q15 (32767 is full scale), phases unsigned 32-bit (one turn is 2^32, so
// harmonics are phase multiples that wrap by themselves), levels of
// envelopes Q30. Voices add into a Mix; mastering sets a loop's loudness
// and holds its true peak.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Assets.h"

namespace tf::synth {

inline constexpr int SAMPLE_RATE = 44100;

// that wrap by themselves), levels of envelopes run in Q30.

using i64 = std::int64_t;
using u32 = std::uint32_t;

inline constexpr i64 kOne30 = i64{1} << 30;
inline constexpr i64 kRate = SAMPLE_RATE;

constexpr i64 Ms(i64 ms) {
  return ms * kRate / 1000;
}

// A sine table made with integer arithmetic (a Taylor series in Q30), so no
// maths library decides its values.
class SineTable {
 public:
  static constexpr int BITS = 12;
  static constexpr int SIZE = 1 << BITS;
  SineTable() {
    constexpr i64 kTwoPi = 6746518852;  // 2 pi in Q30
    for (int i = 0; i <= SIZE / 4; ++i) {
      const i64 x = kTwoPi * i / SIZE;
      const i64 x2 = x * x >> 30;
      i64 s = kOne30 - x2 / 110;
      s = kOne30 - (x2 * s >> 30) / 72;
      s = kOne30 - (x2 * s >> 30) / 42;
      s = kOne30 - (x2 * s >> 30) / 20;
      s = kOne30 - (x2 * s >> 30) / 6;
      s = x * s >> 30;
      const auto q = static_cast<std::int32_t>((s * 32767 + (kOne30 >> 1)) >> 30);
      v_[i] = q;
      v_[SIZE / 2 - i] = q;
      v_[SIZE / 2 + i] = -q;
      v_[(SIZE - i) % SIZE] = -q;
    }
  }
  // Q15, linearly interpolated between entries.
  std::int32_t At(u32 phase) const {
    const u32 i = phase >> (32 - BITS);
    const i64 frac = (phase >> (16 - BITS)) & 0xFFFF;
    const i64 a = v_[i], b = v_[(i + 1) & (SIZE - 1)];
    return static_cast<std::int32_t>(a + ((b - a) * frac >> 16));
  }

 private:
  std::array<std::int32_t, SIZE> v_{};
};

inline i64 Sine(u32 phase) {
  static const SineTable table;
  return table.At(phase);
}

// Odd harmonics 1, 3, 5: a soft square.
inline i64 Square(u32 p) {
  return (Sine(p) + Sine(p * 3u) / 3 + Sine(p * 5u) / 5) * 3 / 4;
}

// The first `n` harmonics at 1/k: a band-limited saw.
inline i64 Saw(u32 p, u32 n) {
  i64 s = 0;
  for (u32 k = 1; k <= n; ++k) s += Sine(p * k) / k;
  return s * 5 / 9;
}

// Phase steps. Equal temperament from A4 = 440 Hz, by a table of the twelve
// semitone ratios in Q16 and octave shifts.
inline constexpr i64 kIncA4 = 42852281;  // 440 Hz at 44100 samples a second
inline constexpr i64 kSemitone[12] = {65536, 69433, 73562,  77936,  82570,  87480,
                                      92682, 98193, 104032, 110218, 116772, 123715};

inline i64 MidiInc(int midi) {
  const int d = midi - 69;
  const int octave = d >= 0 ? d / 12 : -((11 - d) / 12);
  const i64 inc = kIncA4 * kSemitone[d - octave * 12] >> 16;
  return octave >= 0 ? inc << octave : inc >> -octave;
}

inline i64 HzInc(i64 hz) {
  return hz * (i64{1} << 32) / kRate;
}

// Seeded white noise, Q15.
class Noise {
 public:
  explicit Noise(u32 seed) : s_(seed ? seed : 0x2545F491u) {}
  i64 Next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return static_cast<i64>(s_ >> 16) - 32768;
  }
  // An integer in [0, n).
  int Below(int n) { return static_cast<int>((static_cast<u32>(Next() + 32768) * static_cast<u32>(n)) >> 16); }

 private:
  u32 s_;
};

// An envelope: a linear rise over `attack` samples, then an exponential fall
// with time constant `tau` samples towards `sustain` (Q15; tau 0 holds the
// level), and a linear fade over the last `release` samples of the note.
struct Shape {
  i64 attack;
  i64 tau;
  i64 sustain;
  i64 release;
};

class Env {
 public:
  Env(const Shape& s, i64 length)
      : s_(s), length_(length), k_(s.tau > 0 ? kOne30 - kOne30 / s.tau : kOne30), sustain_(s.sustain << 15) {}
  // Q15.
  i64 Next() {
    i64 v;
    if (i_ < s_.attack) {
      v = kOne30 * i_ / s_.attack;
    } else {
      v = level_;
      level_ = sustain_ + ((level_ - sustain_) * k_ >> 30);
    }
    const i64 left = length_ - i_;
    if (left < s_.release) v = v * left / s_.release;
    ++i_;
    return v >> 15;
  }

 private:
  Shape s_;
  i64 length_;
  i64 k_;
  i64 sustain_;
  i64 level_ = kOne30;
  i64 i_ = 0;
};

// A factor falling exponentially from 1 (Q30), for pitch sweeps.
class Fall {
 public:
  explicit Fall(i64 tau) : k_(tau > 0 ? kOne30 - kOne30 / tau : 0) {}
  i64 Next() {
    const i64 v = level_;
    level_ = level_ * k_ >> 30;
    return v;
  }

 private:
  i64 k_;
  i64 level_ = kOne30;
};

// The Chamberlin state-variable filter. f: 2 pi fc / rate in Q16; damping
// in Q16 (65536 is mild, small values ring).
class Svf {
 public:
  static i64 F(i64 hz) { return hz * 411775 / kRate; }
  void Step(i64 in, i64 f, i64 damping) {
    low += f * band >> 16;
    const i64 high = in - low - (damping * band >> 16);
    band += f * high >> 16;
  }
  i64 low = 0;
  i64 band = 0;
};

// One-pole low-pass; `a` in Q16 (65536 lets everything through).
struct Smooth {
  i64 y = 0;
  i64 Step(i64 x, i64 a) {
    y += (x - y) * a >> 16;
    return y;
  }
};

// The buffer voices are added into. A music loop wraps, so the tail of a note
// near the end sounds over the loop's start and the seam is inaudible.
struct Mix {
  Mix(i64 samples, bool wraps) : data(static_cast<size_t>(samples), 0), loop(wraps) {}
  void Add(i64 at, i64 v) {
    const auto n = static_cast<i64>(data.size());
    if (loop) {
      at %= n;
    } else if (at < 0 || at >= n) {
      return;
    }
    data[static_cast<size_t>(at)] += static_cast<std::int32_t>(v);
  }
  std::vector<std::int32_t> data;
  bool loop;
};

// Renders `length` samples of `osc(i)` (Q15) under `shape`, at `gain`/256.
template <class Osc>
inline void Render(Mix& m, i64 at, i64 length, const Shape& shape, i64 gain, Osc osc) {
  Env env(shape, length);
  for (i64 i = 0; i < length; ++i) {
    const i64 e = env.Next();
    m.Add(at + i, (osc(i) * e >> 15) * gain >> 8);
  }
}

inline i64 Isqrt(i64 v) {
  if (v <= 0) return 0;
  i64 x = v, y = (x + 1) / 2;
  while (y < x) {
    x = y;
    y = (x + v / x) / 2;
  }
  return x;
}

// ---------------------------------------------------------------------------
// Voices made of those blocks.

// A tone whose pitch moves from hz0 to hz1: linearly, or, with `sweepTau`,
// exponentially fast at first. `wobbleHz`/`wobble` (per mille) add vibrato.
template <class Wave>
inline void Glide(Mix& m, i64 at, i64 n, i64 hz0, i64 hz1, i64 sweepTau, const Shape& s, i64 gain, Wave wave,
                  i64 wobbleHz = 0, i64 wobble = 0) {
  const i64 a = HzInc(hz0), b = HzInc(hz1), lfoInc = HzInc(wobbleHz);
  Fall fall(sweepTau);
  u32 p = 0, lfo = 0;
  Render(m, at, n, s, gain, [&](i64 i) {
    i64 inc = sweepTau > 0 ? b + ((a - b) * fall.Next() >> 30) : a + (b - a) * i / n;
    if (wobble > 0) {
      lfo += static_cast<u32>(lfoInc);
      inc += inc * wobble / 1000 * Sine(lfo) >> 15;
    }
    p += static_cast<u32>(inc);
    return wave(p);
  });
}

inline i64 SineWave(u32 p) {
  return Sine(p);
}

// Noise through a band-pass whose centre moves from hz0 to hz1.
inline void NoiseBand(Mix& m, i64 at, i64 n, u32 seed, i64 hz0, i64 hz1, i64 damping, const Shape& s, i64 gain) {
  Noise noise(seed);
  Svf svf;
  Render(m, at, n, s, gain, [&](i64 i) {
    svf.Step(noise.Next(), Svf::F(hz0 + (hz1 - hz0) * i / n), damping);
    return svf.band * damping >> 16;
  });
}

// A short high-passed tick of noise.
inline void Click(Mix& m, i64 at, u32 seed, i64 gain, i64 n = Ms(5)) {
  Noise noise(seed);
  Smooth low;
  Render(m, at, n, {1, n / 4, 0, n / 3}, gain, [&](i64) {
    const i64 x = noise.Next();
    return x - low.Step(x, 16000);
  });
}

// A struck bell or chime: frequency modulation with the modulator at
// ratioNum/ratioDen of the carrier and an index (tenths of a radian) that
// fades with the ring.
inline void Bell(Mix& m, i64 at, i64 n, i64 hz, i64 ratioNum, i64 ratioDen, i64 index10, i64 tau, i64 gain) {
  const i64 inc = HzInc(hz);
  const i64 depth = index10 * 2086;  // phase per Q15 step of the modulator
  Fall fade(tau * 2 / 3);
  u32 pc = 0, pm = 0;
  Render(m, at, n, {Ms(1), tau, 0, std::min(n / 3, Ms(40))}, gain, [&](i64) {
    pc += static_cast<u32>(inc);
    pm += static_cast<u32>(inc * ratioNum / ratioDen);
    const i64 offset = (Sine(pm) * depth) * (fade.Next() >> 15) >> 15;
    return Sine(pc + static_cast<u32>(offset));
  });
}

// A voiced syllable: a buzzing source through two formants, its pitch moving
// from hz0 to hz1.
inline void Syllable(Mix& m, i64 at, i64 n, i64 hz0, i64 hz1, i64 formant1, i64 formant2, i64 gain) {
  Svf f1, f2;
  u32 p = 0;
  Render(m, at, n, {Ms(6), 0, 0, Ms(25)}, gain, [&](i64 i) {
    p += static_cast<u32>(HzInc(hz0 + (hz1 - hz0) * i / n));
    const i64 src = Saw(p, 12);
    f1.Step(src, Svf::F(formant1), 22000);
    f2.Step(src, Svf::F(formant2), 26000);
    return (f1.band * 22000 >> 16) + (f2.band * 26000 >> 17) + src / 8;
  });
}

// ---------------------------------------------------------------------------
// Mastering: a loudness, not a peak. Loudness is the mean square of the
// K-weighted signal (ITU-R BS.1770: a high shelf and a high-pass, here as
// integer biquads at 44.1 kHz), and a true-peak limiter (peaks between
// samples found by 4x interpolation) holds the signal under a ceiling, its
// gain falling ahead of a peak and recovering after it.

// Mastering a piece at a time: the loudness measured over the loop played
// twice (so the filters have settled on the loop itself) and set (when a
// loudness is given, a mean square of Q15 K-weighted samples), then a
// limiter that holds `x` (Q15, a loop when `wraps`) to `ceiling` true peak,
// its gain reaching what each sample needs 1.5 ms ahead and recovering
// over 120 ms. A step is a block of samples of one stage.
class Mastering : public SampleMaker {
 public:
  Mastering(std::vector<i64> x, i64 loudness, i64 ceiling, bool wraps);
  bool Step() override;
  std::vector<float> Take() override { return std::move(out_); }

 private:
  enum class Stage { Measure, Scale, Peaks, Attack, Release, Out, Done };
  struct Biquad {
    i64 b0, b1, b2, a1, a2;
    i64 x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    i64 Step(i64 x);
  };
  void Begin(Stage stage);

  std::vector<i64> x_;
  std::vector<i64> gain_;
  std::vector<float> out_;
  i64 loudness_;
  i64 ceiling_;
  bool wraps_;
  Stage stage_ = Stage::Measure;
  size_t at_ = 0;  // the next sample of the stage (counting down while the attack runs backwards)
  int pass_ = 0;   // of the limiter's gain smoothing
  i64 sum_ = 0;    // of the K-weighted squares
  i64 scale_ = 0;  // Q16
  Biquad shelf_{1643728255, -2846468095, 1255289104, -1786336076, 765143515};
  Biquad highPass_{kOne30, -2 * kOne30, kOne30, -2135854674, 1062144377};
};

// `x` held to `ceiling` true peak, at once.
std::vector<float> Limited(const std::vector<i64>& x, i64 ceiling, bool wraps);

// The loop at `loudness`, limited to `ceiling` (Q15) true peak, at once.
std::vector<float> Master(const Mix& m, i64 loudness, i64 ceiling);

}  // namespace tf::synth
