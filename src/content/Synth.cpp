#include "content/Synth.h"

#include <cmath>
#include <cstdint>

namespace tf::content {

namespace {

constexpr float kPi = 3.14159265f;

float Note(int semitonesFromA4) { return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f); }

// A deterministic noise source (the same sounds on every run).
struct Noise {
  std::uint32_t s = 0x12345678u;
  float Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return static_cast<float>(s) / 2147483648.0f - 1.0f;
  }
};

struct Buffer {
  std::vector<float> data;
  explicit Buffer(float seconds) : data(static_cast<size_t>(seconds * SAMPLE_RATE), 0.0f) {}
  size_t At(float t) const { return static_cast<size_t>(t * SAMPLE_RATE); }

  // A tone gliding from f0 to f1, with a quick attack and an exponential
  // decay; `bright` adds odd harmonics, `bell` inharmonic partials.
  void Tone(float start, float seconds, float f0, float f1, float gain, float decay, float bright = 0, float bell = 0,
            float vibrato = 0) {
    const size_t a = At(start), n = std::min(At(seconds), data.size() - std::min(a, data.size()));
    float phase = 0;
    for (size_t i = 0; i < n; ++i) {
      const float t = static_cast<float>(i) / SAMPLE_RATE;
      const float k = t / seconds;
      const float f = f0 + (f1 - f0) * k + vibrato * std::sin(2 * kPi * 6 * t);
      phase += 2 * kPi * f / SAMPLE_RATE;
      const float env = std::min(1.0f, t / 0.004f) * std::exp(-decay * t) * std::min(1.0f, (seconds - t) / 0.01f);
      float v = std::sin(phase) + bright * (std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5);
      if (bell > 0) v += bell * (std::sin(2.76f * phase) * 0.5f + std::sin(5.4f * phase) * 0.25f);
      data[a + i] += gain * env * v;
    }
  }
  void Hiss(float start, float seconds, float gain, float decay, float smooth) {
    Noise noise;
    const size_t a = At(start), n = std::min(At(seconds), data.size() - std::min(a, data.size()));
    float lp = 0;
    for (size_t i = 0; i < n; ++i) {
      const float t = static_cast<float>(i) / SAMPLE_RATE;
      lp += (noise.Next() - lp) * smooth;
      data[a + i] += gain * lp * std::exp(-decay * t) * std::min(1.0f, (seconds - t) / 0.005f);
    }
  }
  std::vector<float> Done(float peak = 0.8f) {
    float m = 0;
    for (float v : data) m = std::max(m, std::abs(v));
    if (m > 0) {
      for (float& v : data) v *= peak / m;
    }
    return std::move(data);
  }
};

}  // namespace

float SoundLength(Sound sound) {
  switch (sound) {
    case Sound::PlayerTurn: case Sound::ButtonPushIn: case Sound::ButtonPushOut: case Sound::StoreChange: return 0.1f;
    case Sound::PlayerJump: case Sound::PlayerLand: case Sound::SkinRubiks: return 0.2f;
    case Sound::PlayerDie: return 0.7f;
    case Sound::NewHighScore: case Sound::StarsParticles: case Sound::JewelsParticles: return 0.7f;
    default: return 0.35f;
  }
}

std::vector<float> SynthesizeSound(Sound sound) {
  Buffer b(SoundLength(sound));
  const float L = SoundLength(sound);
  switch (sound) {
    case Sound::Empty: break;
    case Sound::PlayerJump: b.Tone(0, L, 330, 760, 0.7f, 9, 0.3f); break;
    case Sound::PlayerLand:
      b.Tone(0, L, 150, 55, 1.0f, 18);
      b.Hiss(0, 0.05f, 0.4f, 60, 0.3f);
      break;
    case Sound::PlayerTurn: b.Tone(0, L, 1040, 980, 0.5f, 40, 0.6f); break;
    case Sound::PlayerDie: b.Tone(0, L, 520, 70, 0.9f, 3, 0.5f, 0, 18); break;
    case Sound::PickRuby:
      b.Tone(0, 0.2f, Note(19), Note(19), 0.6f, 10, 0, 0.6f);
      b.Tone(0.07f, 0.28f, Note(26), Note(26), 0.6f, 9, 0, 0.6f);
      break;
    case Sound::PickDiamond:
      b.Tone(0, 0.2f, Note(15), Note(15), 0.6f, 10, 0, 0.5f);
      b.Tone(0.07f, 0.28f, Note(22), Note(22), 0.6f, 9, 0, 0.5f);
      break;
    case Sound::ButtonPushIn: b.Tone(0, L, 620, 700, 0.6f, 30, 0.4f); break;
    case Sound::ButtonPushOut: b.Tone(0, L, 560, 470, 0.6f, 30, 0.4f); break;
    case Sound::NewHighScore:
      for (int i = 0; i < 4; ++i) b.Tone(0.1f * i, 0.4f, Note(3 + 4 * i - (i == 3 ? 1 : 0)), Note(3 + 4 * i - (i == 3 ? 1 : 0)), 0.5f, 5, 0.2f, 0.3f);
      break;
    case Sound::UseItem:
      b.Tone(0, 0.15f, Note(7), Note(7), 0.6f, 12, 0.3f);
      b.Tone(0.1f, 0.25f, Note(14), Note(14), 0.6f, 10, 0.3f);
      break;
    case Sound::BuyItem:
      b.Tone(0, 0.12f, Note(14), Note(14), 0.6f, 14, 0, 0.5f);
      b.Tone(0.08f, 0.27f, Note(19), Note(19), 0.7f, 8, 0, 0.5f);
      break;
    case Sound::StoreChange: b.Tone(0, L, 880, 880, 0.5f, 35, 0.2f); break;
    case Sound::SkinChicken:
      for (int i = 0; i < 3; ++i) b.Tone(0.09f * i, 0.08f, 1300, 1900, 0.5f, 20, 0.4f, 0, 80);
      break;
    case Sound::SkinDirt: b.Hiss(0, L, 1.0f, 12, 0.08f); b.Tone(0, 0.15f, 110, 70, 0.5f, 20); break;
    case Sound::SkinPumpkin: b.Tone(0, L, 210, 120, 0.9f, 6, 0.2f, 0, 25); break;
    case Sound::SkinRubiks:
      b.Hiss(0, 0.04f, 0.8f, 80, 0.6f);
      b.Hiss(0.09f, 0.04f, 0.8f, 80, 0.6f);
      b.Tone(0.09f, 0.05f, 1800, 1800, 0.3f, 60);
      break;
    case Sound::SkinSlime: b.Tone(0, L, 320, 140, 0.9f, 7, 0, 0, 60); break;
    case Sound::StarsParticles:
      for (int i = 0; i < 6; ++i) b.Tone(0.08f * i, 0.25f, Note(24 + (i * 5) % 12), Note(24 + (i * 5) % 12), 0.35f, 12, 0, 0.7f);
      break;
    case Sound::JewelsParticles:
      for (int i = 0; i < 5; ++i) b.Tone(0.09f * i, 0.3f, Note(12 + 3 * i), Note(12 + 3 * i), 0.4f, 9, 0, 0.6f);
      break;
  }
  return b.Done(0.7f);
}

float MusicLength(Music music) { return music == Music::Hardcore ? 33.0f : 32.0f; }

std::vector<float> SynthesizeMusic(Music music) {
  const bool hard = music == Music::Hardcore;
  const float bpm = hard ? 160.0f : 120.0f;
  const float beat = 60.0f / bpm;
  const int bars = hard ? 22 : 16;
  Buffer b(MusicLength(music));
  // Chords as semitones from A4: C F Am G (bright) / Am F C G (driving).
  const int game[4][3] = {{-9, -5, -2}, {-4, 0, 3}, {0, 3, 7}, {-2, 2, 5}};
  const int core[4][3] = {{0, 3, 7}, {-4, 0, 3}, {-9, -5, -2}, {-2, 2, 5}};
  const int(*chords)[3] = hard ? core : game;
  const int pentatonic[] = {0, 2, 4, 7, 9, 12, 14, 16};
  Noise pick;
  for (int bar = 0; bar < bars; ++bar) {
    const int* chord = chords[bar % 4];
    const float t0 = bar * 4 * beat;
    // Pad: the chord, soft and long.
    for (int k = 0; k < 3; ++k) {
      const float f = Note(chord[k]);
      b.Tone(t0, 4 * beat, f, f, hard ? 0.05f : 0.07f, 0.4f, 0.15f);
    }
    // Bass on the chord's root, eighth notes.
    for (int e = 0; e < 8; ++e) {
      const float f = Note(chord[0] - 24);
      b.Tone(t0 + e * beat / 2, beat / 2 * 0.9f, f, f, hard ? 0.22f : 0.16f, 6, 0.5f);
    }
    // Melody: a note every beat (half beats when driving) from the scale
    // over the chord's root.
    const int steps = hard ? 8 : 4;
    for (int s = 0; s < steps; ++s) {
      if (!hard && (bar % 2 == 1) && s == 3) continue;  // a breath every other bar
      const int degree = pentatonic[static_cast<int>((pick.Next() * 0.5f + 0.5f) * 7.99f)];
      const float f = Note(chord[0] + degree + (hard ? 12 : 12));
      const float len = hard ? beat / 2 : beat;
      b.Tone(t0 + s * len, len * 0.95f, f, f, hard ? 0.1f : 0.12f, hard ? 7 : 4, 0.1f, 0.25f);
    }
    // Drums: a kick on the beats, a hat off the beat.
    for (int q = 0; q < 4; ++q) {
      b.Tone(t0 + q * beat, 0.16f, 120, 45, hard ? 0.5f : 0.35f, 22);
      b.Hiss(t0 + q * beat + beat / 2, 0.05f, hard ? 0.12f : 0.08f, 70, 0.9f);
    }
  }
  return b.Done(0.6f);
}

}  // namespace tf::content
