// The game's sounds and music, synthesised in code: an effect with its own
// character for every sound, and two music loops (melody over chords, bass
// and drums): the game loop of about half a minute in sections, the
// hardcore loop as long as an episode of hardcore mode. Loops are mastered
// to a loudness behind a true-peak limiter. Everything is made with
// integer arithmetic (fixed-point oscillators, envelopes and filters, noise
// from fixed seeds, lengths in whole samples), so every platform and
// compiler makes the same samples, bit for bit.
#pragma once

#include <vector>

#include "foundation/GameTypes.h"

namespace tf::content {

inline constexpr int SAMPLE_RATE = 44100;

std::vector<float> SynthesizeSound(Sound sound);
std::vector<float> SynthesizeMusic(Music music);
// Length in seconds of what the synthesiser makes (without making it): a
// whole number of samples.
float SoundLength(Sound sound);
float MusicLength(Music music);

}  // namespace tf::content
