// The audio mixers published by the sound settings panel for the sound
// manager: empty until the panel starts, then filled for the whole run.
#pragma once

#include <memory>

#include "platform/Assets.h"

namespace tf {

class SoundSettingsPanel {
 public:
  static std::shared_ptr<AudioMixer> GetMusicAudioMixer() { return musicMixerToSend; }
  static std::shared_ptr<AudioMixer> GetSfxAudioMixer() { return sfxMixerToSend; }
  static void Publish(std::shared_ptr<AudioMixer> music, std::shared_ptr<AudioMixer> sfx) {
    musicMixerToSend = std::move(music);
    sfxMixerToSend = std::move(sfx);
  }

 private:
  static inline std::shared_ptr<AudioMixer> musicMixerToSend;
  static inline std::shared_ptr<AudioMixer> sfxMixerToSend;
};

}  // namespace tf
