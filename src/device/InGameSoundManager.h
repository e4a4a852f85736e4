// The game's one sound service: every effect and music track plays on its
// own pooled sound object. Effects go back to the pool when their clip
// ends; at most one music track plays at a time. Callers pass the volume
// they read from MainAssets::I().soundSettings at the moment of the call.
#pragma once

#include <optional>

#include "engine/Assets.h"
#include "foundation/GameTypes.h"
#include "foundation/SoundPooledObject.h"

namespace tf {

class InGameSoundManager {
 public:
  using Sound = ::tf::Sound;
  using Music = ::tf::Music;
  static constexpr const char* MASTER = "Master";

  static void PlaySound(Sound sound, float volume);
  static void PlayMusic(Music music, float volume);
  static void StopMusic();

  // The music now playing, if any (for the automation's state).
  static std::optional<Music> PlayingMusic();

 private:
  static std::shared_ptr<AudioClip> GetAudioClip(Sound sound);
  static std::shared_ptr<AudioClip> GetMusicClip(Music music);
  static std::shared_ptr<AudioMixerGroup> GetAudioMixer();
};

}  // namespace tf
