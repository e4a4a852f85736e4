// The game's one sound service: every effect and music track plays on its
// own pooled sound object. Effects go back to the pool when their clip
// ends; one music track plays at a time: a replaced track fades out before
// the next fades in. Callers pass the volume they read from
// MainAssets::I().soundSettings at the moment of the call.
#pragma once

#include <cstdint>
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
  // Seconds a replaced track takes to fade out, and a new one to fade in.
  static constexpr float MUSIC_FADE = 0.08f;
  // How far a play of a frequent effect may stray: cents of pitch, decibels of gain.
  static constexpr float VARIED_CENTS = 50;
  static constexpr float VARIED_DECIBELS = 1.5f;

  static void PlaySound(Sound sound, float volume);
  static void PlayMusic(Music music, float volume);
  static void StopMusic();

  // The music now playing, if any (for the automation's state).
  static std::optional<Music> PlayingMusic();
  // The effects that sound a little different at every play.
  static bool IsVaried(Sound sound);
  // A new process starts the variation from the same place.
  static void ResetForNewProcess();

 private:
  static std::shared_ptr<AudioClip> GetAudioClip(Sound sound);
  static std::shared_ptr<AudioClip> GetMusicClip(Music music);
  static std::shared_ptr<AudioMixerGroup> GetAudioMixer();
};

}  // namespace tf
