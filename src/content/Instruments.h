// The instruments of the game's sound, made with the synthesis kit: the
// music's timbres (played as notes), its drums, and the level every sound
// of the game is held under.
#pragma once

#include "engine/audio/SynthKit.h"

namespace tf::content {

// -1.2 dBTP (Q15), a little under the -1 dBTP a listener's meter reads: the
// ceiling of the loops and the effects.
inline constexpr synth::i64 kCeiling = 28540;

enum class Timbre { Lead, Pluck, Keys, Pad, Bass, SawLead, SawPluck, SawBass, SawPad };

// A note of `length` samples (a pluck rings on past a short one) at `gain`/256.
void PlayNote(synth::Mix& m, synth::i64 at, synth::i64 length, int midi, Timbre t, synth::i64 gain);

// Drums. Each hit seeds its noise from where it falls, so hits differ a
// little and a loop is the same at every play.
void Kick(synth::Mix& m, synth::i64 at, synth::i64 gain);
void Snare(synth::Mix& m, synth::i64 at, synth::i64 gain);
void Clap(synth::Mix& m, synth::i64 at, synth::i64 gain);
void Hat(synth::Mix& m, synth::i64 at, bool open, synth::i64 gain);
void Crash(synth::Mix& m, synth::i64 at, synth::i64 gain);
// Rising noise over `n` samples: the build into a loop's return.
void Riser(synth::Mix& m, synth::i64 at, synth::i64 n, synth::i64 gain);

}  // namespace tf::content
