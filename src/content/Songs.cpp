// The game's two music loops, written as a score: melody over chords, bass
// and drums; the game loop of about half a minute in sections, the hardcore
// loop as long as an episode of hardcore mode. Each is mastered to a
// loudness behind a true-peak limiter.
#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "content/Instruments.h"
#include "content/Synth.h"

namespace tf::content {

namespace {

using namespace synth;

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

// What a song plays: a note or a drum's hit, rendered into the mix one at a
// time (the mix adds integers, so the order does not change a sample).
struct Hit {
  enum class Kind { Note, Kick, Snare, Clap, Hat, OpenHat, Crash, Riser };
  Kind kind;
  i64 at;
  i64 length;  // samples of a note or a riser
  int midi;
  Timbre timbre;
  i64 gain;
};

void Play(Mix& m, const Hit& h) {
  switch (h.kind) {
    case Hit::Kind::Note: PlayNote(m, h.at, h.length, h.midi, h.timbre, h.gain); break;
    case Hit::Kind::Kick: Kick(m, h.at, h.gain); break;
    case Hit::Kind::Snare: Snare(m, h.at, h.gain); break;
    case Hit::Kind::Clap: Clap(m, h.at, h.gain); break;
    case Hit::Kind::Hat: Hat(m, h.at, false, h.gain); break;
    case Hit::Kind::OpenHat: Hat(m, h.at, true, h.gain); break;
    case Hit::Kind::Crash: Crash(m, h.at, h.gain); break;
    case Hit::Kind::Riser: Riser(m, h.at, h.length, h.gain); break;
  }
}

// A loop's score: its hits over its chords, and the loudness it is mastered to.
struct Song {
  i64 step;  // samples in a sixteenth
  i64 kickGain = 230;
  i64 loudness = 0;
  std::vector<Chord> chords;
  std::vector<Hit> hits;
  Mix mix;
  Song(i64 sixteenth, const char* chordText)
      : step(sixteenth), chords(Chords(chordText)), mix(sixteenth * 16 * static_cast<i64>(chords.size()), true) {}
  i64 At(int bar, int sixteenth) const { return (static_cast<i64>(bar) * 16 + sixteenth) * step; }
  void Note(i64 at, i64 length, int midi, Timbre t, i64 gain) {
    hits.push_back({Hit::Kind::Note, at, length, midi, t, gain});
  }
  void Drum(Hit::Kind kind, i64 at, i64 gain, i64 length = 0) { hits.push_back({kind, at, length, 0, {}, gain}); }

  void Melody(int firstBar, const char* text, Timbre t, i64 gain, i64 gapMs = 0) {
    for (const Step& s : Part(text)) {
      Note(At(firstBar, s.at), s.length * step - Ms(gapMs), s.value, t, gain);
    }
  }
  // A line on the degrees of each bar's chord, from the note `low` upwards.
  void Degrees(int firstBar, const char* perBar, int bars, int low, Timbre t, i64 gain) {
    const std::vector<Step> steps = Part(perBar, true);
    for (int b = firstBar; b < firstBar + bars; ++b) {
      const Chord& c = chords[static_cast<size_t>(b)];
      for (const Step& s : steps) {
        Note(At(b, s.at), s.length * step, RootFrom(c, low) + c.Offset(s.value), t, gain);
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
        for (int n : Voicing(chords[static_cast<size_t>(b)], low)) Note(At(b, s.at), s.length * step, n, t, gain);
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
      for (int k = 0; k < 16; ++k) Note(At(b, k), step, root + tones[kOrder[k]], t, gain);
    }
  }
  // One bar of drums: a line per instrument, a character per sixteenth.
  void Drums(int bar, const char* kick, const char* snare, const char* hats, i64 level = 256) {
    for (int k = 0; k < 16; ++k) {
      const i64 at = At(bar, k);
      if (kick[k] == 'k') Drum(Hit::Kind::Kick, at, kickGain * level >> 8);
      if (snare[k] == 's') Drum(Hit::Kind::Snare, at, 150 * level >> 8);
      if (snare[k] == 'c') Drum(Hit::Kind::Clap, at, 170 * level >> 8);
      if (hats[k] == 'h') Drum(Hit::Kind::Hat, at, 40 * level >> 8);
      if (hats[k] == 'H') Drum(Hit::Kind::Hat, at, 62 * level >> 8);
      if (hats[k] == 'o') Drum(Hit::Kind::OpenHat, at, 40 * level >> 8);
    }
  }
};

// Targets of the loops' mastering: K-weighted mean squares in Q15 for
// -18 and -16 LUFS (10^((L + 0.691) / 10) of full scale squared).
constexpr i64 kGameLoudness = 19952617;
constexpr i64 kHardcoreLoudness = 31622767;

// The game's loop: C major at 126 beats a minute (a sixteenth is 5250
// samples), sixteen bars in four sections. A and A' state the tune over
// I-V-vi-IV, B climbs over vi-IV-I-V with arpeggios and a pad, C peaks and
// turns round to the start with a drum fill.
Song GameMusic() {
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
  s.Drum(Hit::Kind::Crash, s.At(8, 0), 26);
  s.Drum(Hit::Kind::Crash, s.At(12, 0), 26);
  s.loudness = kGameLoudness;
  return s;
}

// The hardcore loop: A minor at 150 beats a minute (a sixteenth is 4410
// samples), six bars, as long as an episode of hardcore mode, so the whole
// of it is heard. A staccato riff over a pulsing sixteenth bass and
// four-on-the-floor drums with a saw lead over i-VI-VII-V; then a darker
// turn (iv-V) with arpeggios, a snare roll and rising noise back into the
// start.
Song HardcoreMusic() {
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
  for (int b : {0, 4}) s.Drum(Hit::Kind::Crash, s.At(b, 0), 30);
  s.Drum(Hit::Kind::Riser, s.At(5, 0), 70, s.At(1, 0));
  s.loudness = kHardcoreLoudness;
  return s;
}

// A loop made a hit at a time, then mastered a block at a time.
class LoopMaker : public SampleMaker {
 public:
  explicit LoopMaker(Song song) : song_(std::move(song)) {}
  bool Step() override {
    if (next_ < song_.hits.size()) {
      Play(song_.mix, song_.hits[next_++]);
      return false;
    }
    if (!mastering_) {
      mastering_ = std::make_unique<Mastering>(std::vector<i64>(song_.mix.data.begin(), song_.mix.data.end()),
                                               song_.loudness, kCeiling, true);
      song_.mix.data = {};
      return false;
    }
    return mastering_->Step();
  }
  std::vector<float> Take() override { return mastering_ ? mastering_->Take() : std::vector<float>{}; }

 private:
  Song song_;
  size_t next_ = 0;
  std::unique_ptr<Mastering> mastering_;
};

}  // namespace

std::unique_ptr<SampleMaker> MusicInPieces(Music music) {
  return std::make_unique<LoopMaker>(music == Music::Hardcore ? HardcoreMusic() : GameMusic());
}

float MusicLength(Music music) {
  // Bars x sixteen sixteenths x samples in a sixteenth.
  const i64 samples = music == Music::Hardcore ? i64{6} * 16 * 4410 : i64{16} * 16 * 5250;
  return static_cast<float>(samples) / SAMPLE_RATE;
}

std::vector<float> SynthesizeMusic(Music music) {
  const std::unique_ptr<SampleMaker> maker = MusicInPieces(music);
  while (!maker->Step()) {
  }
  return maker->Take();
}

}  // namespace tf::content
