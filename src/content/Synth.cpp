#include "content/Synth.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace tf::content {

namespace {

// ---------------------------------------------------------------------------
// Fixed-point building blocks. Signals are Q15 (32767 is full scale), phases
// are unsigned 32-bit (one turn is 2^32, so harmonics are phase multiples
// that wrap by themselves), levels of envelopes run in Q30.

using i64 = std::int64_t;
using u32 = std::uint32_t;

constexpr i64 kOne30 = i64{1} << 30;
constexpr i64 kRate = SAMPLE_RATE;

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

i64 Sine(u32 phase) {
  static const SineTable table;
  return table.At(phase);
}

// Odd harmonics 1, 3, 5: a soft square.
i64 Square(u32 p) {
  return (Sine(p) + Sine(p * 3u) / 3 + Sine(p * 5u) / 5) * 3 / 4;
}

// The first `n` harmonics at 1/k: a band-limited saw.
i64 Saw(u32 p, u32 n) {
  i64 s = 0;
  for (u32 k = 1; k <= n; ++k) s += Sine(p * k) / k;
  return s * 5 / 9;
}

// Phase steps. Equal temperament from A4 = 440 Hz, by a table of the twelve
// semitone ratios in Q16 and octave shifts.
constexpr i64 kIncA4 = 42852281;  // 440 Hz at 44100 samples a second
constexpr i64 kSemitone[12] = {65536, 69433, 73562, 77936, 82570, 87480, 92682, 98193, 104032, 110218, 116772, 123715};

i64 MidiInc(int midi) {
  const int d = midi - 69;
  const int octave = d >= 0 ? d / 12 : -((11 - d) / 12);
  const i64 inc = kIncA4 * kSemitone[d - octave * 12] >> 16;
  return octave >= 0 ? inc << octave : inc >> -octave;
}

i64 HzInc(i64 hz) {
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
void Render(Mix& m, i64 at, i64 length, const Shape& shape, i64 gain, Osc osc) {
  Env env(shape, length);
  for (i64 i = 0; i < length; ++i) {
    const i64 e = env.Next();
    m.Add(at + i, (osc(i) * e >> 15) * gain >> 8);
  }
}

i64 Isqrt(i64 v) {
  if (v <= 0) return 0;
  i64 x = v, y = (x + 1) / 2;
  while (y < x) {
    x = y;
    y = (x + v / x) / 2;
  }
  return x;
}

// ---------------------------------------------------------------------------
// Effect pieces.

// A tone whose pitch moves from hz0 to hz1: linearly, or, with `sweepTau`,
// exponentially fast at first. `wobbleHz`/`wobble` (per mille) add vibrato.
template <class Wave>
void Glide(Mix& m, i64 at, i64 n, i64 hz0, i64 hz1, i64 sweepTau, const Shape& s, i64 gain, Wave wave, i64 wobbleHz = 0,
           i64 wobble = 0) {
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

i64 SineWave(u32 p) {
  return Sine(p);
}

// Noise through a band-pass whose centre moves from hz0 to hz1.
void NoiseBand(Mix& m, i64 at, i64 n, u32 seed, i64 hz0, i64 hz1, i64 damping, const Shape& s, i64 gain) {
  Noise noise(seed);
  Svf svf;
  Render(m, at, n, s, gain, [&](i64 i) {
    svf.Step(noise.Next(), Svf::F(hz0 + (hz1 - hz0) * i / n), damping);
    return svf.band * damping >> 16;
  });
}

// A short high-passed tick of noise.
void Click(Mix& m, i64 at, u32 seed, i64 gain, i64 n = Ms(5)) {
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
void Bell(Mix& m, i64 at, i64 n, i64 hz, i64 ratioNum, i64 ratioDen, i64 index10, i64 tau, i64 gain) {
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
void Syllable(Mix& m, i64 at, i64 n, i64 hz0, i64 hz1, i64 formant1, i64 formant2, i64 gain) {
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
// Instruments of the music.

enum class Timbre { Lead, Pluck, Keys, Pad, Bass, SawLead, SawPluck, SawBass, SawPad };

void PlayNote(Mix& m, i64 at, i64 length, int midi, Timbre t, i64 gain) {
  const i64 inc = MidiInc(midi);
  u32 p = 0, q = 0, lfo = 0;
  Smooth lp;
  switch (t) {
    case Timbre::Lead: {
      // A soft square with a bell-like edge on its attack, and vibrato that
      // comes in as the note is held.
      Fall edge(Ms(60));
      Render(m, at, length, {Ms(6), Ms(320), 15000, Ms(35)}, gain, [&](i64 i) {
        lfo += static_cast<u32>(HzInc(5));
        const i64 depth = std::min<i64>(i, Ms(300)) * 256 / Ms(300);
        p += static_cast<u32>(inc + ((inc >> 9) * Sine(lfo) >> 15) * depth / 256);
        q += static_cast<u32>(inc * 2);
        const i64 bell = Sine(p + static_cast<u32>(Sine(q) * 20000 * (edge.Next() >> 15) >> 15));
        return Square(p) * 2 / 3 + bell / 3;
      });
      break;
    }
    case Timbre::Pluck:
      Render(m, at, std::max(length, Ms(260)), {Ms(2), Ms(90), 0, Ms(20)}, gain, [&](i64) {
        p += static_cast<u32>(inc);
        return Sine(p) * 3 / 4 + Sine(p * 2u) / 4;
      });
      break;
    case Timbre::Keys: {
      // An electric piano: a 1:1 modulator whose brightness fades fast.
      Fall edge(Ms(90));
      Render(m, at, length, {Ms(3), Ms(260), 2500, Ms(40)}, gain, [&](i64) {
        p += static_cast<u32>(inc);
        return Sine(p + static_cast<u32>(Sine(p) * 16000 * ((edge.Next() >> 15) + 4000) >> 15));
      });
      break;
    }
    case Timbre::Pad:
      Render(m, at, length, {Ms(260), 0, 0, Ms(260)}, gain, [&](i64) {
        p += static_cast<u32>(inc);
        q += static_cast<u32>(inc + inc / 330);
        return (Sine(p) + Sine(q)) * 3 / 8 + Sine(p * 2u) / 5;
      });
      break;
    case Timbre::Bass:
      Render(m, at, length, {Ms(4), Ms(260), 11000, Ms(25)}, gain, [&](i64) {
        p += static_cast<u32>(inc);
        return (Sine(p) + Sine(p * 2u) / 2 + Sine(p * 3u) / 5) * 5 / 8;
      });
      break;
    case Timbre::SawLead:
      Render(m, at, length, {Ms(5), Ms(420), 20000, Ms(40)}, gain, [&](i64 i) {
        lfo += static_cast<u32>(HzInc(6));
        const i64 depth = std::min<i64>(i, Ms(200)) * 256 / Ms(200);
        const i64 vib = ((inc >> 8) * Sine(lfo) >> 15) * depth / 256;
        p += static_cast<u32>(inc + vib);
        q += static_cast<u32>(inc + inc / 240 + vib);
        return lp.Step((Saw(p, 7) + Saw(q, 7)) / 2, 30000);
      });
      break;
    case Timbre::SawPluck:
      Render(m, at, std::max(length, Ms(120)), {Ms(1), Ms(75), 0, Ms(12)}, gain, [&](i64) {
        p += static_cast<u32>(inc);
        return lp.Step(Saw(p, 9), 34000);
      });
      break;
    case Timbre::SawBass:
      Render(m, at, length, {Ms(2), Ms(110), 7000, Ms(12)}, gain, [&](i64) {
        p += static_cast<u32>(inc);
        return lp.Step(Saw(p, 6) * 2 / 3 + Sine(p) / 2, 26000);
      });
      break;
    case Timbre::SawPad:
      Render(m, at, length, {Ms(280), 0, 0, Ms(280)}, gain, [&](i64) {
        p += static_cast<u32>(inc);
        q += static_cast<u32>(inc + inc / 200);
        return lp.Step((Saw(p, 4) + Saw(q, 4)) / 2, 9000);
      });
      break;
  }
}

// Drums. Each hit seeds its noise from where it falls, so hits differ a
// little and the loop is the same at every play.
u32 SeedAt(i64 at, u32 salt) {
  return static_cast<u32>(at) * 2654435761u ^ salt;
}

void Kick(Mix& m, i64 at, i64 gain) {
  const i64 lo = HzInc(44), hi = HzInc(165);
  Fall sweep(Ms(32));
  Noise noise(SeedAt(at, 0x4B1C));
  u32 p = 0;
  Render(m, at, Ms(320), {Ms(1), Ms(120), 0, Ms(30)}, gain, [&](i64 i) {
    p += static_cast<u32>(lo + ((hi - lo) * sweep.Next() >> 30));
    i64 s = Sine(p);
    if (i < Ms(3)) s += noise.Next() * (Ms(3) - i) / Ms(3) / 3;
    return s;
  });
}

void Snare(Mix& m, i64 at, i64 gain) {
  Noise noise(SeedAt(at, 0x5A4E));
  Smooth low;
  u32 p = 0;
  Env body({Ms(1), Ms(45), 0, Ms(20)}, Ms(240));
  Render(m, at, Ms(240), {Ms(1), Ms(85), 0, Ms(40)}, gain, [&](i64) {
    p += static_cast<u32>(HzInc(190));
    const i64 x = noise.Next();
    return (x - low.Step(x, 9000)) * 2 / 3 + (Sine(p) * body.Next() >> 15) / 2;
  });
}

void Clap(Mix& m, i64 at, i64 gain) {
  Noise noise(SeedAt(at, 0xC1A9));
  Svf band;
  Render(m, at, Ms(220), {1, 0, 0, Ms(40)}, gain, [&](i64 i) {
    band.Step(noise.Next(), Svf::F(1300), 30000);
    // Three quick slaps, then the room.
    const i64 slap = i % Ms(10);
    const i64 level = i < Ms(30) ? 32767 - slap * 32767 / Ms(10) : 32767 * Ms(30) / (Ms(30) + (i - Ms(30)) * 3);
    return (band.band * 30000 >> 16) * level >> 15;
  });
}

void Hat(Mix& m, i64 at, bool open, i64 gain) {
  Noise noise(SeedAt(at, open ? 0x0FE7 : 0x4A77));
  Smooth a, b;
  const i64 n = open ? Ms(300) : Ms(60);
  Render(m, at, n, {1, open ? Ms(95) : Ms(16), 0, Ms(20)}, gain, [&](i64) {
    const i64 x = noise.Next();
    const i64 h = x - a.Step(x, 30000);
    return h - b.Step(h, 20000) / 2;
  });
}

void Crash(Mix& m, i64 at, i64 gain) {
  Noise noise(SeedAt(at, 0xC8A5));
  Smooth low;
  Render(m, at, Ms(1500), {Ms(2), Ms(480), 0, Ms(200)}, gain, [&](i64) {
    const i64 x = noise.Next();
    return x - low.Step(x, 22000);
  });
}

// Rising noise over `n` samples: the build into the loop's return.
void Riser(Mix& m, i64 at, i64 n, i64 gain) {
  Noise noise(SeedAt(at, 0x7153));
  Svf svf;
  Render(m, at, n, {n - Ms(20), 0, 0, Ms(20)}, gain, [&](i64 i) {
    svf.Step(noise.Next(), Svf::F(400 + 5600 * i / n), 24000);
    return svf.band * 24000 >> 16;
  });
}

// ---------------------------------------------------------------------------
// The score. Parts are written as text: notes "E5:4" (name, octave, length in
// sixteenths), rests "r:2", chord degrees "1:2" (1 root, 3 third, 5 fifth,
// 8 octave) and bars of drum steps ("k...s..."). Bars are marked with "|" for
// the reader.

struct Step {
  int at;      // sixteenths from the part's start
  int length;  // sixteenths
  int value;   // a MIDI note or a degree
};

int NoteValue(const std::string& name) {
  static const int kPitch[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  size_t i = 0;
  int pc = kPitch[name.at(i++) - 'A'];
  if (name.at(i) == '#') {
    ++pc;
    ++i;
  } else if (name.at(i) == 'b') {
    --pc;
    ++i;
  }
  return 12 * (std::stoi(name.substr(i)) + 1) + pc;
}

// Parses a part; it must fill whole bars.
std::vector<Step> Part(const char* text, bool degrees = false) {
  std::vector<Step> steps;
  int at = 0;
  const std::string s(text);
  for (size_t i = 0; i < s.size();) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '|')) ++i;
    if (i >= s.size()) break;
    const size_t end = s.find_first_of(" |", i);
    const std::string token = s.substr(i, end - i);
    i = end == std::string::npos ? s.size() : end;
    const size_t colon = token.find(':');
    if (colon == std::string::npos) throw std::logic_error("music token without a length: " + token);
    const std::string what = token.substr(0, colon);
    const int length = std::stoi(token.substr(colon + 1));
    if (what != "r") steps.push_back({at, length, degrees ? std::stoi(what) : NoteValue(what)});
    at += length;
  }
  if (at % 16 != 0) throw std::logic_error(std::string("music part does not fill its bars: ") + text);
  return steps;
}

struct Chord {
  int root;  // pitch class
  bool minor;
  // The chord's degree (1, 3, 5, 8) as a pitch class offset from the root.
  int Offset(int degree) const { return degree == 3 ? (minor ? 3 : 4) : degree == 5 ? 7 : degree == 8 ? 12 : 0; }
};

std::vector<Chord> Chords(const char* text) {
  std::vector<Chord> chords;
  const std::string s(text);
  for (size_t i = 0; i < s.size();) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '|')) ++i;
    if (i >= s.size()) break;
    const size_t end = s.find_first_of(" |", i);
    const std::string name = s.substr(i, end - i);
    i = end == std::string::npos ? s.size() : end;
    const bool minor = name.back() == 'm';
    chords.push_back({NoteValue((minor ? name.substr(0, name.size() - 1) : name) + "0") % 12, minor});
  }
  return chords;
}

// The chord's notes placed from `low` upwards (each within the octave above it).
std::array<int, 3> Voicing(const Chord& c, int low) {
  std::array<int, 3> notes{};
  const int degrees[3] = {1, 3, 5};
  for (int k = 0; k < 3; ++k) {
    const int pc = (c.root + c.Offset(degrees[k])) % 12;
    notes[static_cast<size_t>(k)] = low + ((pc - low) % 12 + 12) % 12;
  }
  return notes;
}

int RootFrom(const Chord& c, int low) {
  return low + ((c.root - low) % 12 + 12) % 12;
}

struct Song {
  i64 step;  // samples in a sixteenth
  i64 kickGain = 230;
  std::vector<Chord> chords;
  Mix mix;
  Song(i64 sixteenth, const char* chordText)
      : step(sixteenth), chords(Chords(chordText)), mix(sixteenth * 16 * static_cast<i64>(chords.size()), true) {}
  i64 At(int bar, int sixteenth) const { return (static_cast<i64>(bar) * 16 + sixteenth) * step; }

  void Melody(int firstBar, const char* text, Timbre t, i64 gain, i64 gapMs = 0) {
    for (const Step& s : Part(text)) {
      PlayNote(mix, At(firstBar, s.at), s.length * step - Ms(gapMs), s.value, t, gain);
    }
  }
  // A line on the degrees of each bar's chord, from the note `low` upwards.
  void Degrees(int firstBar, const char* perBar, int bars, int low, Timbre t, i64 gain) {
    const std::vector<Step> steps = Part(perBar, true);
    for (int b = firstBar; b < firstBar + bars; ++b) {
      const Chord& c = chords[static_cast<size_t>(b)];
      for (const Step& s : steps) {
        PlayNote(mix, At(b, s.at), s.length * step, RootFrom(c, low) + c.Offset(s.value), t, gain);
      }
    }
  }
  // Chord hits in the rhythm of `rhythm` (notes are ignored: "x:6 x:2" hits).
  void Comp(int firstBar, int bars, const char* rhythm, int low, Timbre t, i64 gain) {
    std::string text(rhythm);
    for (char& ch : text) {
      if (ch == 'x') ch = '1';
    }
    const std::vector<Step> steps = Part(text.c_str(), true);
    for (int b = firstBar; b < firstBar + bars; ++b) {
      for (const Step& s : steps) {
        for (int n : Voicing(chords[static_cast<size_t>(b)], low))
          PlayNote(mix, At(b, s.at), s.length * step, n, t, gain);
      }
    }
  }
  // Sixteenths cycling through the chord's tones, two octaves' span.
  void Arpeggio(int firstBar, int bars, int low, Timbre t, i64 gain) {
    static const int kOrder[16] = {0, 1, 2, 3, 4, 3, 2, 1, 0, 1, 2, 3, 4, 3, 2, 1};
    for (int b = firstBar; b < firstBar + bars; ++b) {
      const Chord& c = chords[static_cast<size_t>(b)];
      const int root = RootFrom(c, low);
      const int tones[5] = {0, c.Offset(3), 7, 12, 12 + c.Offset(3)};
      for (int k = 0; k < 16; ++k) PlayNote(mix, At(b, k), step, root + tones[kOrder[k]], t, gain);
    }
  }
  // One bar of drums: a line per instrument, a character per sixteenth.
  void Drums(int bar, const char* kick, const char* snare, const char* hats, i64 level = 256) {
    for (int k = 0; k < 16; ++k) {
      const i64 at = At(bar, k);
      if (kick[k] == 'k') Kick(mix, at, kickGain * level >> 8);
      if (snare[k] == 's') Snare(mix, at, 150 * level >> 8);
      if (snare[k] == 'c') Clap(mix, at, 170 * level >> 8);
      if (hats[k] == 'h') Hat(mix, at, false, 40 * level >> 8);
      if (hats[k] == 'H') Hat(mix, at, false, 62 * level >> 8);
      if (hats[k] == 'o') Hat(mix, at, true, 40 * level >> 8);
    }
  }
};

// Mastering of the loops: a loudness, not a peak. Loudness is the mean
// square of the K-weighted signal (ITU-R BS.1770: a high shelf and a
// high-pass, here as integer biquads at 44.1 kHz), and a true-peak limiter
// (peaks between samples found by 4x interpolation) holds the loop under
// -1 dBTP, its gain falling ahead of a peak and recovering after it.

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

// Mean square of the K-weighted loop (Q15 squared), played twice so the
// filters have settled on the loop itself.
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

// Holds `x` (Q15, a loop when `wraps`) to `ceiling` true peak: a gain that
// reaches what each sample needs 1.5 ms ahead and recovers over 120 ms.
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

// The loop at `loudness` (a mean square of Q15 K-weighted samples), limited
// to `ceiling` (Q15) true peak.
std::vector<float> Master(const Mix& m, i64 loudness, i64 ceiling) {
  std::vector<i64> x(m.data.begin(), m.data.end());
  const i64 ms = std::max<i64>(1, WeightedMeanSquare(x));
  const i64 scale = Isqrt((loudness << 32) / ms);  // Q16
  for (i64& v : x) v = v * scale >> 16;
  return Limited(x, ceiling, true);
}

// Targets of the loops' mastering: K-weighted mean squares in Q15 for
// -18 and -16 LUFS (10^((L + 0.691) / 10) of full scale squared), and
// -1.2 dBTP, a little under the -1 dBTP a listener's meter reads.
constexpr i64 kGameLoudness = 19952617;
constexpr i64 kHardcoreLoudness = 31622767;
constexpr i64 kCeiling = 28540;
// Effects are scaled to 3 dB over the ceiling before it holds them.
constexpr i64 kEffectPeak = 40314;

// The game's loop: C major at 126 beats a minute (a sixteenth is 5250
// samples), sixteen bars in four sections. A and A' state the tune over
// I-V-vi-IV, B climbs over vi-IV-I-V with arpeggios and a pad, C peaks and
// turns round to the start with a drum fill.
std::vector<float> GameMusic() {
  Song s(5250, "C G Am F | C G Am G | Am F C G | F G C G");
  s.Melody(
      0,
      "E5:4 G5:2 E5:2 D5:2 C5:2 D5:4 | B4:4 D5:2 G5:2 F5:2 E5:2 D5:4 | C5:4 E5:2 A5:2 G5:2 E5:2 C5:4 | "
      "A4:2 C5:2 F5:4 E5:2 D5:2 C5:4 | "
      "E5:4 G5:2 E5:2 D5:2 C5:2 E5:2 G5:2 | D5:4 B4:2 D5:2 G5:4 F5:2 E5:2 | E5:2 C5:2 A4:4 C5:2 E5:2 A5:4 | "
      "G5:4 F5:2 E5:2 D5:8 | "
      "A5:3 G5:3 E5:2 r:2 C5:2 E5:2 G5:2 | A5:3 G5:3 F5:2 r:2 F5:2 E5:2 F5:2 | G5:3 E5:3 C5:2 r:2 C5:2 D5:2 E5:2 | "
      "D5:4 G5:4 B5:4 A5:2 G5:2 | "
      "C6:4 A5:2 F5:2 A5:2 C6:2 A5:4 | B5:4 G5:2 D5:2 G5:2 A5:2 B5:4 | C6:6 G5:2 E5:4 C5:4 | "
      "D5:2 E5:2 F5:2 G5:2 A5:2 B5:2 r:4",
      Timbre::Lead, 132, 12);
  s.Degrees(0, "1:4 r:2 1:2 5:4 8:2 5:2", 8, 36, Timbre::Bass, 150);
  s.Degrees(8, "1:2 1:2 8:2 1:2 5:2 1:2 8:2 5:2", 4, 36, Timbre::Bass, 150);
  s.Degrees(12, "1:3 1:3 5:2 8:2 5:2 3:2 5:2", 4, 36, Timbre::Bass, 150);
  s.Comp(0, 8, "x:6 x:2 x:6 x:2", 55, Timbre::Keys, 34);
  s.Comp(8, 4, "r:2 x:2 r:2 x:2 r:2 x:2 r:2 x:2", 55, Timbre::Keys, 34);
  s.Comp(12, 4, "x:6 x:2 x:6 x:2", 55, Timbre::Keys, 34);
  s.Comp(8, 8, "x:16", 55, Timbre::Pad, 30);
  s.Arpeggio(8, 8, 64, Timbre::Pluck, 30);
  for (int b = 0; b < 16; ++b) {
    const char* kick = b >= 4 && b < 8    ? "k.....k.k.k....."
                       : b >= 8 && b < 12 ? "k.....k...k....."
                                          : "k.......k.k.....";
    const char* snare = b == 15  ? "....s.....s.ssss"
                        : b == 7 ? "....s.......ssss"
                        : b == 3 ? "....s.......s.s."
                                 : "....s.......s...";
    const char* hats = b < 4    ? "h.h.h.h.h.h.h.h."
                       : b < 8  ? "h.h.h.h.h.h.h.o."
                       : b < 12 ? "h.o.h.o.h.o.h.o."
                                : "HhHhHhHhHhHhHhHh";
    s.Drums(b, b == 15 ? "k.......k.k.k.k." : kick, snare, hats);
  }
  Crash(s.mix, s.At(8, 0), 26);
  Crash(s.mix, s.At(12, 0), 26);
  return Master(s.mix, kGameLoudness, kCeiling);
}

// The hardcore loop: A minor at 150 beats a minute (a sixteenth is 4410
// samples), six bars, as long as an episode of hardcore mode, so the whole
// of it is heard. A staccato riff over a pulsing sixteenth bass and
// four-on-the-floor drums with a saw lead over i-VI-VII-V; then a darker
// turn (iv-V) with arpeggios, a snare roll and rising noise back into the
// start.
std::vector<float> HardcoreMusic() {
  Song s(4410, "Am F G E | Dm E");
  s.kickGain = 165;
  const char* riff =
      "A4:1 r:1 A4:1 C5:1 r:1 A4:1 E5:1 r:1 A4:1 r:1 G4:1 A4:1 r:1 C5:1 r:1 D5:1 | "
      "A4:1 r:1 A4:1 C5:1 r:1 A4:1 F5:1 r:1 A4:1 r:1 G4:1 A4:1 r:1 C5:1 r:1 E5:1 | "
      "B4:1 r:1 B4:1 D5:1 r:1 B4:1 G5:1 r:1 B4:1 r:1 A4:1 B4:1 r:1 D5:1 r:1 E5:1 | "
      "G#4:1 r:1 G#4:1 B4:1 r:1 G#4:1 E5:1 r:1 B4:1 r:1 D5:1 E5:1 r:1 G#5:1 r:1 B5:1 | "
      "D5:1 r:1 D5:1 F5:1 r:1 D5:1 A5:1 r:1 D5:1 r:1 C5:1 D5:1 r:1 F5:1 r:1 A5:1 | "
      "E5:1 r:1 E5:1 G#5:1 r:1 E5:1 B5:1 r:1 E5:1 r:1 D5:1 E5:1 r:1 G#5:1 r:1 B5:1";
  s.Melody(0, riff, Timbre::SawPluck, 110);
  s.Melody(0,
           "E5:4 A5:4 G5:2 E5:2 C5:4 | F5:4 A5:4 C6:2 A5:2 F5:4 | G5:2 A5:2 B5:4 D6:4 B5:4 | "
           "G#5:6 B5:2 E6:4 D6:2 B5:2 | D6:8 F5:8 | G#5:8 B5:4 D6:4",
           Timbre::SawLead, 90, 10);
  s.Arpeggio(4, 2, 64, Timbre::SawPluck, 62);
  s.Comp(4, 2, "x:16", 57, Timbre::SawPad, 34);
  const char* pulse = "1:1 1:1 8:1 1:1 1:1 1:1 8:1 1:1 1:1 1:1 8:1 1:1 1:1 1:1 8:1 1:1";
  s.Degrees(0, pulse, 6, 33, Timbre::SawBass, 66);
  for (int b = 0; b < 6; ++b) {
    const char* snare = b == 4 ? "s...s...s...s..." : b == 5 ? "s.s.s.s.ssssssss" : "....c.......c...";
    const char* hats = b < 2 ? "hhHhhhHhhhHhhhHh" : b < 4 ? "hhohhhohhhohhhoh" : "h.h.h.h.h.h.h.h.";
    s.Drums(b, "k...k...k...k...", snare, hats, b >= 4 ? 190 + 30 * (b - 4) : 256);
    if (b >= 4) s.Drums(b, "................", "....c.......c...", "................");
  }
  for (int b : {0, 4}) Crash(s.mix, s.At(b, 0), 30);
  Riser(s.mix, s.At(5, 0), s.At(1, 0), 70);
  return Master(s.mix, kHardcoreLoudness, kCeiling);
}

// ---------------------------------------------------------------------------
// Effects: lengths in samples.

i64 SoundSamples(Sound sound) {
  switch (sound) {
    case Sound::Empty: return 1;
    case Sound::PlayerJump: return Ms(300);
    case Sound::PlayerLand: return Ms(220);
    case Sound::PlayerTurn: return Ms(90);
    case Sound::PlayerDie: return Ms(1100);
    case Sound::PickRuby: return Ms(620);
    case Sound::PickDiamond: return Ms(460);
    case Sound::ButtonPushIn: return Ms(120);
    case Sound::ButtonPushOut: return Ms(130);
    case Sound::NewHighScore: return Ms(1000);
    case Sound::UseItem: return Ms(460);
    case Sound::BuyItem: return Ms(760);
    case Sound::StoreChange: return Ms(90);
    case Sound::SkinChicken: return Ms(480);
    case Sound::SkinDirt: return Ms(320);
    case Sound::SkinPumpkin: return Ms(420);
    case Sound::SkinRubiks: return Ms(260);
    case Sound::SkinSlime: return Ms(420);
    case Sound::StarsParticles: return Ms(900);
    case Sound::JewelsParticles: return Ms(850);
  }
  throw std::out_of_range("sound");
}

void MakeSound(Sound sound, Mix& m) {
  const i64 n = static_cast<i64>(m.data.size());
  switch (sound) {
    case Sound::Empty: break;
    case Sound::PlayerJump:
      // A quick whoosh: air rising through a band-pass, at once on the tap
      // (7 ms to its peak), with a hint of tone.
      NoiseBand(m, 0, n, 11, 700, 2600, 36000, {Ms(7), Ms(90), 0, Ms(70)}, 230);
      Glide(m, 0, n, 250, 520, 0, {Ms(6), Ms(80), 0, Ms(50)}, 40, SineWave);
      break;
    case Sound::PlayerLand:
      // A thump a phone speaker plays: a body that drops from 300 to 150 Hz
      // and a contact between 1 and 2 kHz.
      Glide(m, 0, n, 300, 150, Ms(45), {Ms(1), Ms(55), 0, Ms(40)}, 230, SineWave);
      Glide(m, 0, Ms(120), 220, 200, 0, {Ms(1), Ms(35), 0, Ms(30)}, 70,
            [](u32 p) { return Sine(p) * 3 / 4 + Sine(p * 2u) / 4; });
      NoiseBand(m, 0, Ms(35), 12, 1900, 1100, 30000, {Ms(1), Ms(8), 0, Ms(10)}, 255);
      Glide(m, 0, Ms(40), 1600, 1300, 0, {Ms(1), Ms(9), 0, Ms(10)}, 180, SineWave);
      break;
    case Sound::PlayerTurn:
      // A light wooden tick.
      Glide(m, 0, n, 2100, 1900, 0, {Ms(1), Ms(24), 0, Ms(12)}, 150, SineWave);
      Glide(m, 0, n, 1050, 1000, 0, {Ms(1), Ms(30), 0, Ms(12)}, 110, SineWave);
      Glide(m, 0, n, 3150, 3000, 0, {Ms(1), Ms(7), 0, Ms(12)}, 60, SineWave);
      Click(m, 0, 13, 50);
      break;
    case Sound::PlayerDie: {
      // A crunch (crushed, held noise and a thud), then a long whistling fall.
      Noise noise(14);
      Smooth low;
      i64 held = 0;
      Render(m, 0, Ms(230), {Ms(1), Ms(70), 0, Ms(30)}, 230, [&](i64 i) {
        if (i % 5 == 0) held = (noise.Next() >> 12) << 12;
        return low.Step(held, 30000);
      });
      Glide(m, 0, Ms(300), 95, 40, Ms(60), {Ms(1), Ms(80), 0, Ms(40)}, 210, SineWave);
      Glide(m, Ms(110), n - Ms(110), 820, 130, Ms(420), {Ms(25), Ms(650), 0, Ms(160)}, 105, Square, 9, 25);
      break;
    }
    case Sound::PickRuby:
      // A warm chime: three quick notes up an A minor triad (the loops'
      // key), hollow (2:1).
      Bell(m, 0, n, 880, 2, 1, 22, Ms(230), 110);
      Bell(m, Ms(50), n - Ms(50), 1047, 2, 1, 20, Ms(230), 110);
      Bell(m, Ms(100), n - Ms(100), 1319, 2, 1, 18, Ms(260), 120);
      Glide(m, 0, Ms(400), 440, 440, 0, {Ms(2), Ms(160), 0, Ms(60)}, 50, SineWave);
      break;
    case Sound::PickDiamond:
      // A bright glassy "ti-ting", high, with a sparkle on top.
      Bell(m, 0, Ms(200), 1319, 7, 2, 10, Ms(110), 120);
      Bell(m, Ms(70), n - Ms(70), 1976, 7, 2, 10, Ms(150), 130);
      Glide(m, Ms(70), Ms(250), 3951, 3951, 0, {Ms(1), Ms(50), 0, Ms(40)}, 40, SineWave);
      break;
    case Sound::ButtonPushIn:
      // A click and a blip that rises.
      Click(m, 0, 15, 120);
      Glide(m, 0, n, 560, 940, 0, {Ms(2), Ms(35), 0, Ms(20)}, 170,
            [](u32 p) { return Sine(p) * 3 / 4 + Sine(p * 2u) / 4; });
      break;
    case Sound::ButtonPushOut:
      // A duller click and a blip that falls.
      Click(m, 0, 16, 70, Ms(7));
      Glide(m, 0, n, 620, 300, 0, {Ms(2), Ms(45), 0, Ms(20)}, 190, SineWave);
      break;
    case Sound::NewHighScore: {
      // A small fanfare: C E G up to a held C with vibrato, a chime on top.
      const int notes[3] = {72, 76, 79};
      for (int k = 0; k < 3; ++k) PlayNote(m, Ms(90) * k, Ms(120), notes[k], Timbre::Lead, 150);
      Glide(m, Ms(270), Ms(700), 1047, 1047, 0, {Ms(8), Ms(500), 8000, Ms(200)}, 140, Square, 6, 8);
      Bell(m, Ms(270), Ms(600), 2093, 7, 2, 12, Ms(250), 70);
      break;
    }
    case Sound::UseItem:
      // A "pop" that swells up, then a plucked fourth.
      Glide(m, 0, Ms(110), 300, 760, 0, {Ms(2), Ms(60), 0, Ms(25)}, 200, SineWave);
      PlayNote(m, Ms(100), Ms(220), 79, Timbre::Pluck, 170);
      PlayNote(m, Ms(160), Ms(170), 84, Timbre::Pluck, 150);
      break;
    case Sound::BuyItem:
      // Ka-ching: the drawer's thunk, two metal clicks, then a ringing chord.
      Glide(m, 0, Ms(90), 130, 80, Ms(30), {Ms(1), Ms(30), 0, Ms(20)}, 150, SineWave);
      NoiseBand(m, 0, Ms(30), 17, 4800, 4400, 18000, {1, Ms(7), 0, Ms(8)}, 255);
      NoiseBand(m, Ms(50), Ms(30), 18, 5400, 5000, 18000, {1, Ms(7), 0, Ms(8)}, 255);
      for (const i64 hz : {1047, 1319, 1568}) Bell(m, Ms(70), n - Ms(70), hz, 3, 1, 12, Ms(300), 80);
      Bell(m, Ms(70), n - Ms(70), 4186, 2, 1, 6, Ms(200), 60);
      break;
    case Sound::StoreChange:
      // A switch: two small clicks, clack-clack.
      NoiseBand(m, 0, Ms(10), 19, 1800, 1800, 26000, {1, Ms(3), 0, Ms(4)}, 220);
      Glide(m, 0, Ms(30), 720, 700, 0, {1, Ms(6), 0, Ms(10)}, 110, SineWave);
      NoiseBand(m, Ms(32), Ms(10), 20, 1500, 1500, 26000, {1, Ms(3), 0, Ms(4)}, 200);
      Glide(m, Ms(32), Ms(40), 520, 500, 0, {1, Ms(7), 0, Ms(10)}, 110, SineWave);
      break;
    case Sound::SkinChicken:
      // "Buk, buk, bwaak": a hen's voice through two formants.
      Syllable(m, 0, Ms(65), 430, 380, 1100, 2600, 200);
      Syllable(m, Ms(95), Ms(65), 440, 390, 1100, 2600, 200);
      Syllable(m, Ms(200), Ms(120), 520, 800, 1250, 2900, 230);
      Syllable(m, Ms(320), Ms(140), 800, 540, 1250, 2900, 220);
      break;
    case Sound::SkinDirt: {
      // Earth settling: crackling grains over a soft, low thud.
      Glide(m, 0, Ms(200), 90, 55, Ms(50), {Ms(1), Ms(45), 0, Ms(40)}, 110, SineWave);
      NoiseBand(m, 0, n, 21, 900, 400, 45000, {Ms(2), Ms(70), 0, Ms(40)}, 90);
      Noise grains(22);
      Smooth low;
      i64 spark = 0;
      Render(m, 0, n, {Ms(1), Ms(120), 0, Ms(40)}, 255, [&](i64) {
        const i64 r = grains.Next();
        if (r > 32200) spark = grains.Next();
        spark = spark * 6 / 7;
        return low.Step(spark, 52000);
      });
      break;
    }
    case Sound::SkinPumpkin:
      // A hollow thud: a round low knock with a resonant body.
      Glide(m, 0, n, 150, 118, Ms(50), {Ms(2), Ms(110), 0, Ms(40)}, 230, SineWave);
      Glide(m, 0, Ms(200), 390, 360, 0, {Ms(1), Ms(55), 0, Ms(30)}, 80, SineWave);
      NoiseBand(m, 0, n, 23, 260, 240, 9000, {Ms(1), Ms(80), 0, Ms(60)}, 150);
      Click(m, 0, 24, 40, Ms(6));
      break;
    case Sound::SkinRubiks:
      // Click-clack-clack: a layer of the cube turning.
      for (const i64 t : {i64{0}, Ms(50), Ms(85)}) {
        NoiseBand(m, t, Ms(24), static_cast<u32>(25 + t), t == 0 ? 3300 : 2700, 2600, 16000, {1, Ms(6), 0, Ms(8)}, 230);
        Glide(m, t, Ms(40), t == 0 ? 2400 : 2000, 1900, 0, {1, Ms(9), 0, Ms(10)}, 110, SineWave);
        Glide(m, t, Ms(50), 900, 850, 0, {1, Ms(16), 0, Ms(10)}, 110, SineWave);
      }
      break;
    case Sound::SkinSlime:
      // A squelch: a wobbling low blob, a wet splat, then a blorp back up.
      Glide(m, 0, Ms(270), 230, 120, 0, {Ms(8), Ms(110), 0, Ms(50)}, 200, SineWave, 28, 220);
      NoiseBand(m, 0, Ms(200), 26, 1500, 320, 20000, {Ms(4), Ms(60), 0, Ms(40)}, 170);
      Glide(
          m, Ms(230), n - Ms(230), 170, 430, 0, {Ms(6), Ms(60), 0, Ms(40)}, 150,
          [](u32 p) { return Sine(p) * 3 / 4 + Sine(p * 2u) / 4; }, 18, 120);
      break;
    case Sound::StarsParticles: {
      // Twinkles: high pentatonic pings scattered in time over a faint shimmer.
      const i64 notes[5] = {2093, 2349, 2637, 3136, 3520};
      Noise pick(27);
      for (int k = 0; k < 9; ++k) {
        const i64 t = Ms(72) * k + Ms(pick.Below(30));
        Bell(m, t, std::min(n - t, Ms(260)), notes[pick.Below(5)], 2, 1, 6, Ms(70), 115);
      }
      NoiseBand(m, 0, n, 28, 6500, 7500, 30000, {Ms(200), Ms(250), 0, Ms(250)}, 30);
      break;
    }
    case Sound::JewelsParticles: {
      // A cascade of coins: metallic pings (2.76 overtone), closer and closer.
      const i64 notes[5] = {1568, 1760, 2093, 2349, 2637};
      Noise pick(29);
      i64 t = 0;
      for (int k = 0; k < 12; ++k) {
        const i64 hz = notes[pick.Below(5)];
        Glide(m, t, std::min(n - t, Ms(240)), hz, hz, 0, {1, Ms(80), 0, Ms(40)}, 90, SineWave);
        Glide(m, t, std::min(n - t, Ms(150)), hz * 276 / 100, hz * 276 / 100, 0, {1, Ms(45), 0, Ms(30)}, 50, SineWave);
        Click(m, t, static_cast<u32>(30 + k), 40, Ms(3));
        t += Ms(95) - Ms(6) * k;
      }
      break;
    }
  }
}

}  // namespace

float SoundLength(Sound sound) {
  return static_cast<float>(SoundSamples(sound)) / SAMPLE_RATE;
}

std::vector<float> SynthesizeSound(Sound sound) {
  Mix m(SoundSamples(sound), false);
  MakeSound(sound, m);
  // An effect's first milliseconds are its loudest: 3 dB more, its onset
  // held to the ceiling, carries it over the music.
  std::vector<i64> x(m.data.begin(), m.data.end());
  i64 top = 1;
  for (const i64 v : x) top = std::max(top, v < 0 ? -v : v);
  for (i64& v : x) v = v * kEffectPeak / top;
  return Limited(x, kCeiling, false);
}

float MusicLength(Music music) {
  // Bars x sixteen sixteenths x samples in a sixteenth.
  const i64 samples = music == Music::Hardcore ? i64{6} * 16 * 4410 : i64{16} * 16 * 5250;
  return static_cast<float>(samples) / SAMPLE_RATE;
}

std::vector<float> SynthesizeMusic(Music music) {
  return music == Music::Hardcore ? HardcoreMusic() : GameMusic();
}

}  // namespace tf::content
