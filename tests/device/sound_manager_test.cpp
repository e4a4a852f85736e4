// The sound manager: pooled sound objects, the switches, one music at a time.
#include <gmock/gmock.h>

#include "device/InGameSoundManager.h"
#include "engine/audio/Audio.h"
#include "foundation/MainAssets.h"
#include "foundation/SoundsAssets.h"
#include "interface/SoundSettingsPanel.h"
#include "support/EngineTest.h"

namespace tf::test {
namespace {

class SoundManager : public EngineTest {
 protected:
  SoundManager() : audio(std::make_shared<RecordingAudioOutput>()) {
    RegisterResources();
    AudioOutput::Use(audio);
    SoundSettingsPanel::Publish(nullptr, nullptr);
  }
  ~SoundManager() override { AudioOutput::Use(std::make_shared<NullAudioOutput>()); }
  size_t PoolSize() {
    GameObject* pool = GameObject::Find("SoundObject Pool");
    return pool ? pool->children().size() : 0;
  }
  size_t Playing() {
    size_t n = 0;
    if (GameObject* pool = GameObject::Find("SoundObject Pool")) {
      for (const auto& c : pool->children()) n += c->activeSelf() ? 1 : 0;
    }
    return n;
  }
  std::shared_ptr<RecordingAudioOutput> audio;
};

TEST_F(SoundManager, EffectsPlayOnTheirOwnObjectsAndGoBackWhenTheirClipEnds) {
  InGameSoundManager::PlaySound(Sound::PlayerJump, 0.6f);
  InGameSoundManager::PlaySound(Sound::PlayerLand, 0.5f);
  EXPECT_EQ(Playing(), 2u);
  ASSERT_EQ(audio->played.size(), 2u);
  const auto& p = audio->played[0];
  EXPECT_EQ(p.volume, 0.6f);
  EXPECT_EQ(p.spatialBlend, 0.5f);
  EXPECT_EQ(p.maxDistance, 100);
  EXPECT_EQ(p.rolloff, AudioRolloffMode::Linear);
  EXPECT_EQ(p.doppler, 0);
  EXPECT_EQ(p.group, "Master");
  const float length = SoundsAssets::I().soundClipsList.front()->audioClip->length;
  Frames(static_cast<int>(length * 60) + 2);
  EXPECT_EQ(Playing(), 0u);
  InGameSoundManager::PlaySound(Sound::PlayerTurn, 1);
  EXPECT_EQ(PoolSize(), 2u);  // reused
}

TEST_F(SoundManager, TheSwitchesGateNewSoundsOnly) {
  MainAssets::I().gameSettings->shouldPlaySfx = false;
  InGameSoundManager::PlaySound(Sound::PlayerJump, 1);
  EXPECT_EQ(PoolSize(), 0u);
  InGameSoundManager::PlayMusic(Music::Game, 1);
  MainAssets::I().gameSettings->shouldPlayMusic = false;
  InGameSoundManager::PlayMusic(Music::Hardcore, 1);
  EXPECT_EQ(InGameSoundManager::PlayingMusic(), Music::Game);  // the switch itself stops music, not a request
}

TEST_F(SoundManager, OneMusicAtATime) {
  InGameSoundManager::PlayMusic(Music::Game, 0.4f);
  EXPECT_EQ(audio->played.back().group, "Master");  // the registry's music mixer until one is published
  EXPECT_TRUE(audio->played.back().loop);
  InGameSoundManager::PlayMusic(Music::Hardcore, 0.5f);
  EXPECT_EQ(Playing(), 1u);
  EXPECT_EQ(audio->stopped, 1);
  EXPECT_EQ(InGameSoundManager::PlayingMusic(), Music::Hardcore);
  InGameSoundManager::StopMusic();
  InGameSoundManager::StopMusic();
  EXPECT_EQ(Playing(), 0u);
  EXPECT_EQ(InGameSoundManager::PlayingMusic(), std::nullopt);
}

TEST_F(SoundManager, PublishedMixersTakeOver) {
  auto music = std::make_shared<AudioMixer>("PublishedMusic");
  music->AddGroup("Master").name = "Master (published)";
  SoundSettingsPanel::Publish(music, music);
  InGameSoundManager::PlayMusic(Music::Game, 1);
  InGameSoundManager::PlaySound(Sound::PickRuby, 1);
  EXPECT_EQ(audio->played[0].group, "Master (published)");
  EXPECT_EQ(audio->played[1].group, "Master (published)");
  SoundSettingsPanel::Publish(nullptr, nullptr);
}

}  // namespace
}  // namespace tf::test
