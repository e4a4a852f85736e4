/*
 * Connects sources to the one output current for the process and works out how loud a source is
 * heard. A source keeps its own playing flag and passes Play, Stop and volume changes to whichever
 * output is current at that moment. The flag is set by Play and cleared by Stop, and it decides
 * whether an output hears of a stop or a new volume.
 */
#include "engine/audio/Audio.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace tf {

namespace {
std::shared_ptr<AudioOutput>& CurrentOutput() {
  // Starts as an output that does nothing, so Current has one to return before Use is called.
  static std::shared_ptr<AudioOutput> output = std::make_shared<NullAudioOutput>();
  return output;
}

Handle<AudioListener>& ListenerSlot() {
  static Handle<AudioListener> listener;
  return listener;
}
}  // namespace

AudioListener::AudioListener() {
  ListenerSlot() = this;
}
AudioListener* AudioListener::Current() {
  return ListenerSlot().Get();
}

void AudioListenerFollower::Follow() {
  if (const AudioListener* l = AudioListener::Current()) transform().position(l->transform().position());
}

float HeardGain(const AudioSource& s) {
  const float group = s.outputAudioMixerGroup ? s.outputAudioMixerGroup->volume : 1.0f;
  float positional = 1;
  if (const AudioListener* l = AudioListener::Current()) {
    // Linear with maxDistance 500 at distance 125 gives 0.75; the other modes give 1/d, so 0.25 at
    // distance 4 and full gain within 1. The floor of 1e-3 prevents a division by zero.
    const float d = glm::length(s.transform().position() - l->transform().position());
    positional = s.rolloffMode == AudioRolloffMode::Linear ? std::max(0.0f, 1 - d / std::max(s.maxDistance, 1e-3f))
                                                           : std::min(1.0f, 1 / std::max(d, 1.0f));
  }
  const float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
  // At blend 0.5 and positional 0.75 the factor is 0.5 + 0.375 = 0.875.
  return std::clamp(s.volume * group * ((1 - blend) + blend * positional), 0.0f, 1.0f);
}

AudioOutput& AudioOutput::Current() {
  return *CurrentOutput();
}
void AudioOutput::Use(std::shared_ptr<AudioOutput> output) {
  // Must not be null, since Current dereferences it.
  CurrentOutput() = std::move(output);
}

AudioSource::~AudioSource() {
  if (playing_) AudioOutput::Current().Stop(*this);
}

void AudioSource::Play() {
  // A restart stops the old sound first, so a recording output counts it in `stopped`.
  if (playing_) AudioOutput::Current().Stop(*this);
  playing_ = true;
  AudioOutput::Current().Play(*this);
}

void AudioSource::Stop() {
  if (!playing_) return;
  playing_ = false;
  AudioOutput::Current().Stop(*this);
}

void AudioSource::ApplyVolume() {
  if (playing_) AudioOutput::Current().SetGain(*this);
}

void RecordingAudioOutput::SetGain(AudioSource& s) {
  // Logs the volume as set, without group or distance, unlike the `heard` value Play records.
  gains.emplace_back(s.clip ? s.clip->name : "", s.volume);
}

void RecordingAudioOutput::Play(AudioSource& s) {
  played.push_back({s.clip ? s.clip->name : "", s.volume, s.pitch, s.loop, s.spatialBlend, s.maxDistance, s.rolloffMode,
                    s.dopplerLevel, s.outputAudioMixerGroup ? s.outputAudioMixerGroup->name : "", HeardGain(s)});
}

void RecordingAudioOutput::Stop(AudioSource&) {
  ++stopped;
}

}  // namespace tf
