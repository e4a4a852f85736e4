// The game's sounds and music, synthesised in code with the synthesis kit
// (engine/audio/SynthKit.h): an effect with its own character for every
// sound (content/Effects.cpp), and two music loops (content/Songs.cpp,
// played on content/Instruments.h). The same samples on every platform.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/SynthKit.h"
#include "foundation/GameTypes.h"

namespace tf::content {

inline constexpr int SAMPLE_RATE = synth::SAMPLE_RATE;

std::vector<float> SynthesizeSound(Sound sound);
std::vector<float> SynthesizeMusic(Music music);
// The same loop a piece at a time (SynthesizeMusic runs it to its end).
std::unique_ptr<SampleMaker> MusicInPieces(Music music);
// Length in seconds of what the synthesiser makes (without making it): a
// whole number of samples.
float SoundLength(Sound sound);
float MusicLength(Music music);

}  // namespace tf::content
