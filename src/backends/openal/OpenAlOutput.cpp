#include "backends/openal/OpenAlOutput.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <vector>

namespace tf {

std::shared_ptr<OpenAlOutput> OpenAlOutput::Open() {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    std::cerr << "tilefall: no sound device; the game runs muted\n";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    std::cerr << "tilefall: the sound device could not start; the game runs muted\n";
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  std::shared_ptr<OpenAlOutput> out(new OpenAlOutput());
  out->device_ = device;
  out->context_ = context;
  alListener3f(AL_POSITION, 0, 0, 0);
  return out;
}

OpenAlOutput::~OpenAlOutput() {
  for (auto& [source, id] : sources_) alDeleteSources(1, &id);
  for (auto& [clip, id] : buffers_) alDeleteBuffers(1, &id);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(context_));
  alcCloseDevice(static_cast<ALCdevice*>(device_));
}

unsigned OpenAlOutput::Buffer(AudioClip& clip) {
  auto it = buffers_.find(&clip);
  if (it != buffers_.end()) return it->second;
  const std::vector<float>& samples = clip.Samples();
  std::vector<std::int16_t> pcm(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    pcm[i] = static_cast<std::int16_t>(std::clamp(samples[i], -1.0f, 1.0f) * 32000.0f);
  }
  ALuint id = 0;
  alGenBuffers(1, &id);
  alBufferData(id, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
               clip.frequency);
  buffers_[&clip] = id;
  return id;
}

void OpenAlOutput::Play(AudioSource& s) {
  if (!s.clip) return;
  ALuint id = 0;
  auto it = sources_.find(&s);
  if (it == sources_.end()) {
    alGenSources(1, &id);
    sources_[&s] = id;
  } else {
    id = it->second;
    alSourceStop(id);
  }
  alSourcei(id, AL_BUFFER, 0);
  alSourcei(id, AL_BUFFER, static_cast<ALint>(Buffer(*s.clip)));
  alSourcef(id, AL_GAIN, HeardGain(s));
  alSourcei(id, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
  // The distance to the listener is in the gain (HeardGain); OpenAL mixes
  // the source at the listener, as the game's sounds have no direction.
  alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(id, AL_POSITION, 0, 0, 0);
  alSourcef(id, AL_MAX_DISTANCE, s.maxDistance);
  alSourcePlay(id);
}

void OpenAlOutput::Stop(AudioSource& s) {
  auto it = sources_.find(&s);
  if (it == sources_.end()) return;
  alSourceStop(it->second);
  alDeleteSources(1, &it->second);
  sources_.erase(it);
}

}  // namespace tf
