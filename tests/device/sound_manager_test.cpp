// The sound manager: pooled sound objects, the switches, one music at a time.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "device/InGameSoundManager.h"
#include "engine/Random.h"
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
  InGameSoundManager::PlaySound(Sound::ButtonPushIn, 0.6f);
  InGameSoundManager::PlaySound(Sound::ButtonPushOut, 0.5f);
  EXPECT_EQ(Playing(), 2u);
  ASSERT_EQ(audio->played.size(), 2u);
  const auto& p = audio->played[0];
  EXPECT_EQ(p.volume, 0.6f);
  EXPECT_EQ(p.pitch, 1.0f);
  EXPECT_EQ(p.spatialBlend, 0.5f);
  EXPECT_EQ(p.maxDistance, 100);
  EXPECT_EQ(p.rolloff, AudioRolloffMode::Linear);
  EXPECT_EQ(p.doppler, 0);
  EXPECT_EQ(p.group, "Master");
  float length = 0;
  for (const auto& c : SoundsAssets::I().soundClipsList) length = std::max(length, c->audioClip->length);
  Frames(static_cast<int>(length * 60) + 2);
  EXPECT_EQ(Playing(), 0u);
  InGameSoundManager::PlaySound(Sound::PlayerTurn, 1);
  EXPECT_EQ(PoolSize(), 2u);  // reused
}

// The turn, the jump, the landing and the gems are never quite the same
// twice, within half a semitone and 1.5 dB; the game's own random sequence
// (and so the course of a seed) is not touched.
TEST_F(SoundManager, FrequentEffectsVaryInPitchAndGainFromTheirOwnRandomSource) {
  Random::InitState(11);
  const std::uint32_t untouched = Random::Bits();
  Random::InitState(11);
  for (const Sound s : {Sound::PlayerTurn, Sound::PlayerJump, Sound::PlayerLand, Sound::PickDiamond, Sound::PickRuby}) {
    audio->Clear();
    for (int k = 0; k < 20; ++k) InGameSoundManager::PlaySound(s, 0.5f);
    std::set<std::pair<float, float>> different;
    for (const auto& p : audio->played) {
      different.insert({p.pitch, p.volume});
      EXPECT_LE(std::abs(1200 * std::log2(p.pitch)), 50.01f) << static_cast<int>(s);
      EXPECT_LE(std::abs(20 * std::log10(p.volume / 0.5f)), 1.501f) << static_cast<int>(s);
    }
    EXPECT_GE(different.size(), 18u) << "20 plays of sound " << static_cast<int>(s);
  }
  EXPECT_EQ(Random::Bits(), untouched);
  audio->Clear();
  for (int k = 0; k < 3; ++k) InGameSoundManager::PlaySound(Sound::StoreChange, 0.5f);
  for (const auto& p : audio->played) EXPECT_EQ(std::make_pair(p.pitch, p.volume), std::make_pair(1.0f, 0.5f));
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

// A replaced track fades out, and only then does the next one start, fading
// in: never two tracks at once, never a cut.
TEST_F(SoundManager, OneMusicAtATimeWithFades) {
  InGameSoundManager::PlayMusic(Music::Game, 0.4f);
  EXPECT_EQ(audio->played.back().group, "Master");  // the registry's music mixer until one is published
  EXPECT_TRUE(audio->played.back().loop);
  EXPECT_EQ(audio->played.back().volume, 0) << "it fades in";
  Frames(10);
  ASSERT_FALSE(audio->gains.empty());
  EXPECT_EQ(audio->gains.back(), std::make_pair(std::string("game"), 0.4f));
  audio->Clear();
  InGameSoundManager::PlayMusic(Music::Hardcore, 0.5f);
  EXPECT_EQ(InGameSoundManager::PlayingMusic(), Music::Hardcore) << "at once";
  EXPECT_TRUE(audio->played.empty()) << "the game loop is still fading out";
  int frames = 0;
  while (audio->played.empty() && frames < 30) {
    Frames(1);
    ++frames;
  }
  ASSERT_EQ(audio->played.size(), 1u);
  EXPECT_EQ(audio->stopped, 1) << "the game loop stopped before the hardcore loop began";
  const float fadeFrames = InGameSoundManager::MUSIC_FADE * 60;
  EXPECT_GE(frames, fadeFrames);
  EXPECT_LE(frames, fadeFrames + 2);
  // The fade out went down in even steps to silence, over at least 50 ms.
  std::vector<float> out;
  for (const auto& [clip, v] : audio->gains) out.push_back(v);
  ASSERT_GE(out.size(), 3u);
  EXPECT_EQ(out.back(), 0);
  for (size_t i = 1; i < out.size(); ++i) EXPECT_LE(out[i - 1] - out[i], 0.4f * 0.35f) << i;
  Frames(10);
  EXPECT_EQ(audio->gains.back(), std::make_pair(std::string("hardcore"), 0.5f));
  InGameSoundManager::StopMusic();
  InGameSoundManager::StopMusic();
  EXPECT_EQ(InGameSoundManager::PlayingMusic(), std::nullopt);
  Frames(10);
  EXPECT_EQ(Playing(), 0u);
}

// StopMusic lets go of the track's object at once: the state says no music
// from that moment, and music started again later never stops an effect
// that has taken the object since.
TEST_F(SoundManager, StopMusicLetsGoOfItsObject) {
  InGameSoundManager::PlayMusic(Music::Game, 0.4f);
  Frames(10);
  InGameSoundManager::StopMusic();
  EXPECT_EQ(InGameSoundManager::PlayingMusic(), std::nullopt);
  Frames(10);
  ASSERT_EQ(Playing(), 0u);
  InGameSoundManager::PlaySound(Sound::PlayerDie, 0.5f);  // takes the music's object (last in, first out)
  ASSERT_EQ(PoolSize(), 1u);
  InGameSoundManager::StopMusic();
  InGameSoundManager::PlayMusic(Music::Game, 0.4f);
  Frames(2);
  EXPECT_EQ(Playing(), 2u) << "the effect plays on beside the new track";
  EXPECT_EQ(audio->stopped, 1) << "only the old track was stopped";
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
