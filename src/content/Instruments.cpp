/*
 * Renders notes and drum hits sample by sample into a Mix the caller owns. Each function sets up
 * its own phases, filters and noise, then hands Render an envelope, a gain and a lambda that makes
 * the raw signal. The lambda advances that state as it runs, so it relies on one call per sample,
 * in order. Nothing is kept between hits: the same arguments give the same signal.
 */
#include "content/Instruments.h"

namespace tf::content {

using namespace synth;

// Phases are u32 and wrap once a cycle, so their overflow is intended, and a negative offset cast
// to u32 turns the phase back.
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
        // The vibrato grows over the first 300 ms: at 150 ms the depth is 128 of 256, half the
        // full swing of about 1/512 of the pitch.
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
        // The added 4000 keeps a little modulation once the edge has faded, so a held note does
        // not thin out to a bare sine.
        return Sine(p + static_cast<u32>(Sine(p) * 16000 * ((edge.Next() >> 15) + 4000) >> 15));
      });
      break;
    }
    case Timbre::Pad:
      Render(m, at, length, {Ms(260), 0, 0, Ms(260)}, gain, [&](i64) {
        p += static_cast<u32>(inc);
        // Sharper by 1/330, this sine beats slowly against the first: at 330 Hz, about once a
        // second.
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

namespace {

// The salt keeps different drums that fall on the same sample from sharing one noise; at sample 0
// the seed is the salt itself.
u32 SeedAt(i64 at, u32 salt) {
  return static_cast<u32>(at) * 2654435761u ^ salt;
}

}  // namespace

void Kick(Mix& m, i64 at, i64 gain) {
  const i64 lo = HzInc(44), hi = HzInc(165);
  Fall sweep(Ms(32));
  Noise noise(SeedAt(at, 0x4B1C));
  u32 p = 0;
  Render(m, at, Ms(320), {Ms(1), Ms(120), 0, Ms(30)}, gain, [&](i64 i) {
    // The pitch drops from 165 Hz towards 44 Hz as the sweep, a 30-bit fraction, fades.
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
  // The tone decays faster than the noise, 45 ms against 85, so the hit ends as noise.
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
    // Each slap falls from full level over 10 ms. The tail starts at full level at 30 ms and is
    // down to half at 40 ms, a quarter at 60 ms.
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
    // Taking away the smoothed noise leaves the highs; the second smoother must run on that
    // result.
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

void Riser(Mix& m, i64 at, i64 n, i64 gain) {
  Noise noise(SeedAt(at, 0x7153));
  Svf svf;
  // The attack fills all but the last 20 ms, so n has to be longer than that.
  Render(m, at, n, {n - Ms(20), 0, 0, Ms(20)}, gain, [&](i64 i) {
    svf.Step(noise.Next(), Svf::F(400 + 5600 * i / n), 24000);
    return svf.band * 24000 >> 16;
  });
}

}  // namespace tf::content
