/*
 * Routes each source's Play and Stop to one process-wide output, which is a silent one until Use
 * installs another. The source's playing flag decides whether the output hears of a stop.
 */
#include "platform/audio/Audio.h"

namespace tf {

namespace {
std::shared_ptr<AudioOutput>& CurrentOutput() {
  static std::shared_ptr<AudioOutput> output = std::make_shared<NullAudioOutput>();
  return output;
}
}  // namespace

AudioOutput& AudioOutput::Current() { return *CurrentOutput(); }
void AudioOutput::Use(std::shared_ptr<AudioOutput> output) { CurrentOutput() = std::move(output); }

AudioSource::~AudioSource() {
  if (playing_) AudioOutput::Current().Stop(*this);
}

void AudioSource::Play() {
  // Restarting a playing source reaches the output as a Stop followed by a Play, so the earlier
  // sound does not run on.
  if (playing_) AudioOutput::Current().Stop(*this);
  playing_ = true;
  AudioOutput::Current().Play(*this);
}

void AudioSource::Stop() {
  if (!playing_) return;
  playing_ = false;
  AudioOutput::Current().Stop(*this);
}

void RecordingAudioOutput::Play(AudioSource& s) {
  played.push_back({s.clip ? s.clip->name : "", s.volume, s.loop, s.spatialBlend, s.maxDistance, s.rolloffMode,
                    s.dopplerLevel, s.outputAudioMixerGroup ? s.outputAudioMixerGroup->name : ""});
}

void RecordingAudioOutput::Stop(AudioSource&) { ++stopped; }

}  // namespace tf
