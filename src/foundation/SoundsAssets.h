// The registry of sound assets (resource "SoundsAssets"): the pooled sound
// object, the clips of every sound and music, and the two mixers.
#pragma once

#include <memory>
#include <vector>

#include "engine/Assets.h"
#include "engine/Component.h"
#include "foundation/GameTypes.h"
#include "foundation/PooledObject.h"

namespace tf {

struct SoundAudioClip {
  Sound sound = Sound::Empty;
  std::shared_ptr<AudioClip> audioClip;
};

struct MusicAudioClip {
  Music music = Music::Game;
  std::shared_ptr<AudioClip> audioClip;
};

class SoundsAssets : public Component {
 public:
  static constexpr const char* RESOURCE_NAME = "SoundsAssets";
  const char* ClassName() const override { return "SoundsAssets"; }

  static SoundsAssets& I();

  PooledObject* soundObject = nullptr;  // a template, alive as long as the engine
  std::vector<std::shared_ptr<SoundAudioClip>> soundClipsList;
  std::vector<std::shared_ptr<MusicAudioClip>> musicAudioClips;
  std::shared_ptr<AudioMixer> musicMixer;
  std::shared_ptr<AudioMixer> sfxMixer;
};

}  // namespace tf
