// The effects and music switches: applied and remembered under "sfxAudio"
// and "musicAudio", and the two audio mixers published for the sound
// manager when the panel starts (empty until then, then for the whole run).
#pragma once

#include <memory>
#include <vector>

#include "engine/Assets.h"
#include "engine/Behaviour.h"
#include "engine/ui/Switch.h"
#include "foundation/GameSettings.h"
#include "foundation/PublishedMixers.h"

namespace tf {

class SoundSettingsPanel : public Behaviour {
 public:
  const char* ClassName() const override { return "SoundSettingsPanel"; }
  std::vector<Handle<Switch>> settings;  // [0] effects, [1] music

  static std::shared_ptr<AudioMixer> GetMusicAudioMixer() { return PublishedMixers::Music(); }
  static std::shared_ptr<AudioMixer> GetSfxAudioMixer() { return PublishedMixers::Sfx(); }
  // Sets both slots (tests; the panel publishes the registry's mixers).
  static void Publish(std::shared_ptr<AudioMixer> music, std::shared_ptr<AudioMixer> sfx) {
    PublishedMixers::Publish(std::move(music), std::move(sfx));
  }

  void Start() override;
  void HandleSfxEvent(bool value) { SetSfxLevel(value, true); }
  void HandleMusicEvent(bool value) { SetMusicLevel(value, true); }

 private:
  void SetMusicLevel(bool value, bool playSound);
  void SetSfxLevel(bool value, bool playSound);
  std::shared_ptr<GameSettings> gameSettings;
};

}  // namespace tf
