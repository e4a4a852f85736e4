// The music and effects mixers, published by the sound settings panel when
// it starts and read by the sound manager at every sound it plays (empty
// until then, then for the whole run).
#pragma once

#include <memory>

#include "engine/Assets.h"

namespace tf {

class PublishedMixers {
 public:
  static std::shared_ptr<AudioMixer> Music() { return music; }
  static std::shared_ptr<AudioMixer> Sfx() { return sfx; }
  static void Publish(std::shared_ptr<AudioMixer> musicMixer, std::shared_ptr<AudioMixer> sfxMixer) {
    music = std::move(musicMixer);
    sfx = std::move(sfxMixer);
  }

 private:
  static inline std::shared_ptr<AudioMixer> music;
  static inline std::shared_ptr<AudioMixer> sfx;
};

}  // namespace tf
