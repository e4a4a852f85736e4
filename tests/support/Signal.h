// Measuring sound as a listener hears it: spectra, pitch classes, the pulse
// of onsets, and a .wav reader for the game's recordings (--record-sound).
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tf::test::signal {

constexpr double kPi = 3.14159265358979323846;

// In-place radix-2 FFT; `a.size()` must be a power of two.
inline void Fft(std::vector<std::complex<double>>& a, bool inverse = false) {
  const size_t n = a.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const double angle = (inverse ? 2 : -2) * kPi / static_cast<double>(len);
    const std::complex<double> step(std::cos(angle), std::sin(angle));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> w(1);
      for (size_t k = 0; k < len / 2; ++k) {
        const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        w *= step;
      }
    }
  }
}

// The power spectrum of the Hann-windowed frame of `n` samples at `at`
// (zeros past the end); bin k is k * rate / n Hz.
inline std::vector<double> FramePower(const std::vector<float>& s, size_t at, size_t n) {
  std::vector<std::complex<double>> a(n);
  for (size_t i = 0; i < n; ++i) {
    const double w = 0.5 - 0.5 * std::cos(2 * kPi * static_cast<double>(i) / static_cast<double>(n));
    a[i] = at + i < s.size() ? s[at + i] * w : 0.0;
  }
  Fft(a);
  std::vector<double> p(n / 2);
  for (size_t k = 0; k < n / 2; ++k) p[k] = std::norm(a[k]);
  return p;
}

// Energy per pitch class (C = 0) between 60 Hz and 2 kHz over [from, to).
inline std::vector<double> Chroma(const std::vector<float>& s, int rate, size_t from, size_t to) {
  constexpr size_t kN = 8192;
  std::vector<double> c(12, 0.0);
  for (size_t at = from; at + kN <= to; at += kN / 2) {
    const std::vector<double> p = FramePower(s, at, kN);
    for (size_t k = 1; k < p.size(); ++k) {
      const double hz = static_cast<double>(k) * rate / kN;
      if (hz < 60 || hz > 2000) continue;
      const long midi = std::lround(69 + 12 * std::log2(hz / 440));
      c[static_cast<size_t>((midi % 12 + 12) % 12)] += p[k];
    }
  }
  return c;
}

// How many pitch classes hold at least `share` of the chroma's energy.
inline int PitchClasses(const std::vector<double>& chroma, double share) {
  double total = 0;
  for (double v : chroma) total += v;
  int n = 0;
  for (double v : chroma) n += total > 0 && v >= share * total ? 1 : 0;
  return n;
}

// Onset strength every 10 ms: the rise of the log energy between lowHz and
// highHz.
inline std::vector<double> Onsets(const std::vector<float>& s, int rate, double lowHz, double highHz) {
  constexpr size_t kN = 1024;
  const auto hop = static_cast<size_t>(rate / 100);
  std::vector<double> energy;
  for (size_t at = 0; at + kN <= s.size(); at += hop) {
    const std::vector<double> p = FramePower(s, at, kN);
    double sum = 0;
    for (size_t k = 1; k < p.size(); ++k) {
      const double hz = static_cast<double>(k) * rate / kN;
      if (hz >= lowHz && hz < highHz) sum += p[k];
    }
    energy.push_back(std::log(1e-6 + sum));
  }
  std::vector<double> onsets(energy.size(), 0.0);
  for (size_t i = 1; i < energy.size(); ++i) onsets[i] = std::max(0.0, energy[i] - energy[i - 1]);
  return onsets;
}

// Normalised autocorrelation of `v` (mean removed) at `lag`.
inline double Autocorrelation(const std::vector<double>& v, size_t lag) {
  double mean = 0;
  for (double x : v) mean += x;
  mean /= static_cast<double>(v.size());
  double c0 = 0, c = 0;
  for (size_t i = 0; i < v.size(); ++i) c0 += (v[i] - mean) * (v[i] - mean);
  for (size_t i = 0; i + lag < v.size(); ++i) c += (v[i] - mean) * (v[i + lag] - mean);
  return c0 > 0 ? c / c0 * static_cast<double>(v.size()) / static_cast<double>(v.size() - lag) : 0;
}

// The pulse of a piece: the shortest lag (in onset frames of 10 ms) in
// [minLag, maxLag] whose autocorrelation is within 80 % of the strongest
// one there, and that strongest value.
struct Pulse {
  size_t lag = 0;
  double strength = 0;
};
inline Pulse FindPulse(const std::vector<double>& onsets, size_t minLag, size_t maxLag) {
  std::vector<double> r;
  double best = 0;
  for (size_t lag = minLag; lag <= maxLag; ++lag) {
    r.push_back(Autocorrelation(onsets, lag));
    best = std::max(best, r.back());
  }
  for (size_t i = 0; i < r.size(); ++i) {
    if (r[i] >= 0.8 * best) return {minLag + i, best};
  }
  return {};
}

// Every `k` samples averaged into one: a quicker look at the low end.
inline std::vector<float> Decimated(const std::vector<float>& s, size_t k) {
  std::vector<float> out(s.size() / k);
  for (size_t i = 0; i < out.size(); ++i) {
    float sum = 0;
    for (size_t j = 0; j < k; ++j) sum += s[i * k + j];
    out[i] = sum / static_cast<float>(k);
  }
  return out;
}

// The largest normalised autocorrelation of the waveform over lags in
// [minLag, maxLag] samples: near 1 when the piece repeats within that span.
inline double LargestSelfSimilarity(const std::vector<float>& s, size_t minLag, size_t maxLag) {
  size_t n = 1;
  while (n < 2 * s.size()) n <<= 1;
  std::vector<std::complex<double>> a(n);
  for (size_t i = 0; i < s.size(); ++i) a[i] = s[i];
  Fft(a);
  for (auto& v : a) v = std::norm(v);
  Fft(a, true);
  double best = 0;
  for (size_t lag = minLag; lag <= maxLag && lag < s.size(); ++lag) {
    const double r = a[lag].real() / a[0].real() * static_cast<double>(s.size()) / static_cast<double>(s.size() - lag);
    best = std::max(best, r);
  }
  return best;
}

// Root mean square over [from, to) samples.
inline double Rms(const std::vector<float>& s, size_t from, size_t to) {
  to = std::min(to, s.size());
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
  return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0;
}

// Every channel of a .wav file (16-bit or 32-bit float), interleaved.
inline std::vector<float> ReadWavChannels(const std::string& path, int& rate, int& channels) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> out;
  int bits = 0;
  channels = 0;
  for (size_t pos = 12; pos + 8 <= bytes.size();) {
    std::uint32_t size = 0;
    std::memcpy(&size, &bytes[pos + 4], 4);
    const std::string id(&bytes[pos], 4);
    if (id == "fmt ") {
      std::uint16_t ch = 0, b = 0;
      std::uint32_t r = 0;
      std::memcpy(&ch, &bytes[pos + 10], 2);
      std::memcpy(&r, &bytes[pos + 12], 4);
      std::memcpy(&b, &bytes[pos + 22], 2);
      channels = ch;
      rate = static_cast<int>(r);
      bits = b;
    } else if (id == "data" && channels > 0) {
      const size_t sampleBytes = static_cast<size_t>(bits) / 8;
      const size_t end = std::min(bytes.size(), pos + 8 + (size == 0xFFFFFFFFu ? bytes.size() : size));
      for (size_t f = pos + 8; f + sampleBytes <= end; f += sampleBytes) {
        if (bits == 16) {
          std::int16_t v = 0;
          std::memcpy(&v, &bytes[f], 2);
          out.push_back(static_cast<float>(v) / 32768.0f);
        } else {
          float v = 0;
          std::memcpy(&v, &bytes[f], 4);
          out.push_back(v);
        }
      }
      break;
    }
    pos += 8 + size + (size & 1);
  }
  return out;
}

// A .wav file's channels mixed to one.
inline std::vector<float> ReadWav(const std::string& path, int& rate) {
  int channels = 0;
  const std::vector<float> all = ReadWavChannels(path, rate, channels);
  std::vector<float> mono;
  if (channels <= 0) return mono;
  mono.reserve(all.size() / static_cast<size_t>(channels));
  for (size_t f = 0; f + static_cast<size_t>(channels) <= all.size(); f += static_cast<size_t>(channels)) {
    float sum = 0;
    for (int c = 0; c < channels; ++c) sum += all[f + static_cast<size_t>(c)];
    mono.push_back(sum / static_cast<float>(channels));
  }
  return mono;
}

}  // namespace tf::test::signal
