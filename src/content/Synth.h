// The game's sounds and music, synthesised in code: short, distinct effects
// and two music loops of just over 30 seconds.
#pragma once

#include <vector>

#include "foundation/GameTypes.h"

namespace tf::content {

inline constexpr int SAMPLE_RATE = 44100;

std::vector<float> SynthesizeSound(Sound sound);
std::vector<float> SynthesizeMusic(Music music);
// Length in seconds of what the synthesiser makes (without making it).
float SoundLength(Sound sound);
float MusicLength(Music music);

}  // namespace tf::content
