// Sound through OpenAL (OpenAL Soft on the desktop, Emscripten's OpenAL in
// the browser): one AL source per playing audio source, one buffer per
// clip, the mixer group's gain applied to the source's volume.
#pragma once

#include <map>
#include <memory>

#include "engine/audio/Audio.h"

namespace tf {

class OpenAlOutput : public AudioOutput {
 public:
  // Null (after one line on standard error) when there is no sound device.
  static std::shared_ptr<OpenAlOutput> Open();
  ~OpenAlOutput() override;
  void Play(AudioSource& source) override;
  void Stop(AudioSource& source) override;

 private:
  OpenAlOutput() = default;
  unsigned Buffer(AudioClip& clip);
  void* device_ = nullptr;
  void* context_ = nullptr;
  std::map<const AudioClip*, unsigned> buffers_;
  std::map<const AudioSource*, unsigned> sources_;
};

}  // namespace tf
