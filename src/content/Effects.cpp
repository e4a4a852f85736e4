// The game's effects: a sound with its own character for every event, each
// scaled so its onset, 3 dB over the ceiling, is held to it.
#include <stdexcept>

#include "content/Instruments.h"
#include "content/Synth.h"

namespace tf::content {

namespace {

using namespace synth;

// Effects are scaled to 3 dB over the ceiling before it holds them.
constexpr i64 kEffectPeak = 40314;

// Lengths in samples.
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

}  // namespace tf::content
