// Loudness as ITU-R BS.1770 / EBU R128 define it, measured by Debian's
// libebur128: integrated and short-term loudness (LUFS) and true peak (dBTP)
// of interleaved float samples.
#pragma once

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tf::test::loudness {

struct Measure {
  double integrated = -HUGE_VAL;    // LUFS
  double shortTermMax = -HUGE_VAL;  // LUFS, the loudest 3 s
  double truePeak = -HUGE_VAL;      // dBTP
};

// Measures frames [from, to) seconds of `samples` (`channels` interleaved).
inline Measure Measured(const std::vector<float>& samples, unsigned channels, int rate, double from = 0,
                        double to = 1e9) {
  Measure m;
  ebur128_state* st = ebur128_init(channels, static_cast<unsigned long>(rate),
                                   EBUR128_MODE_I | EBUR128_MODE_S | EBUR128_MODE_TRUE_PEAK);
  const size_t frames = samples.size() / channels;
  const size_t a = std::min(frames, static_cast<size_t>(std::max(0.0, from) * rate));
  const size_t b = std::min(frames, static_cast<size_t>(std::max(0.0, to) * rate));
  const size_t block = static_cast<size_t>(rate) / 10;
  for (size_t at = a; at < b; at += block) {
    const size_t n = std::min(block, b - at);
    ebur128_add_frames_float(st, samples.data() + at * channels, n);
    double s = 0;
    if (at - a >= 3 * static_cast<size_t>(rate) && ebur128_loudness_shortterm(st, &s) == EBUR128_SUCCESS)
      m.shortTermMax = std::max(m.shortTermMax, s);
  }
  ebur128_loudness_global(st, &m.integrated);
  double peak = 0;
  for (unsigned c = 0; c < channels; ++c) {
    double p = 0;
    if (ebur128_true_peak(st, c, &p) == EBUR128_SUCCESS) peak = std::max(peak, p);
  }
  m.truePeak = peak > 0 ? 20 * std::log10(peak) : -HUGE_VAL;
  ebur128_destroy(&st);
  return m;
}

}  // namespace tf::test::loudness
