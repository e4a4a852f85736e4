// What a player hears of an effect: as loud however far the cube has
// travelled, and played once, also on a sound object that carried music
// before.
#include <gmock/gmock.h>

#include <map>
#include <string>

#include "device/InGameSoundManager.h"
#include "interface/SoundSettingsPanel.h"
#include "support/EngineTest.h"
#include "support/GameTest.h"

namespace tf::test {
namespace {

class EffectLoudness : public GameTest {
 protected:
  // Heard gain per clip over the next `seconds`, as a share of the volume
  // the caller asked for.
  std::map<std::string, float> Listen(double seconds) {
    audio_->Clear();
    Seconds(seconds);
    std::map<std::string, float> heard;
    for (const auto& p : audio_->played) {
      if (p.loop || p.volume <= 0) continue;  // music
      heard[p.clip] = p.heard / p.volume;
      EXPECT_EQ(p.spatialBlend, 0.5f) << p.clip;
      EXPECT_EQ(p.maxDistance, 100) << p.clip;
      EXPECT_EQ(p.rolloff, AudioRolloffMode::Linear) << p.clip;
    }
    return heard;
  }
};

// The bot plays a run; every jump, landing, turn and pick-up starts with the
// same gain around 5 s and around 120 s.
TEST_F(EffectLoudness, TheRunsEffectsAreAsLoudAfterTwoMinutesAsAtTheStart) {
  autoplay = true;
  Seconds(1);
  for (int i = 0; i < 600 && Player().playerState() != PlayerState::Alive; ++i) Frames(1);
  ASSERT_EQ(Player().playerState(), PlayerState::Alive);
  Seconds(4);
  const auto early = Listen(3);  // 4 s to 7 s of the run
  Seconds(112);
  const Vector3 far = Player().transform().position();
  const auto late = Listen(6);  // 116 s to 122 s
  ASSERT_EQ(Game().deaths(), 0) << "the bot plays the whole run";
  ASSERT_GT(glm::length(far), 300) << "the cube has travelled";
  int compared = 0;
  for (const auto& [clip, gain] : early) {
    auto it = late.find(clip);
    if (it == late.end()) continue;
    ++compared;
    EXPECT_NEAR(it->second, gain, 0.01f) << clip;
    EXPECT_NEAR(gain, 1.0f, 0.01f) << clip << ": heard at the volume it was played with";
  }
  EXPECT_GE(compared, 2) << "turns and landings at least";
}

class EffectPlayers : public EngineTest {
 protected:
  EffectPlayers() : audio(std::make_shared<RecordingAudioOutput>()) {
    RegisterResources();
    AudioOutput::Use(audio);
    SoundSettingsPanel::Publish(nullptr, nullptr);
  }
  ~EffectPlayers() override { AudioOutput::Use(std::make_shared<NullAudioOutput>()); }
  std::shared_ptr<RecordingAudioOutput> audio;
};

// Music loops on its pooled object; when the track has faded out, that
// object goes back to the pool and the next effect takes it (last in, first out).
TEST_F(EffectPlayers, AnEffectOnAnObjectThatCarriedMusicPlaysOnce) {
  InGameSoundManager::PlayMusic(Music::Game, 0.45f);
  InGameSoundManager::StopMusic();
  Frames(static_cast<int>(InGameSoundManager::MUSIC_FADE * 60) + 2);
  InGameSoundManager::PlaySound(Sound::PlayerJump, 0.6f);
  ASSERT_EQ(audio->played.size(), 2u);
  EXPECT_TRUE(audio->played[0].loop);
  EXPECT_FALSE(audio->played[1].loop) << "the jump repeats until its object goes back to the pool";
  EXPECT_EQ(GameObject::Find("SoundObject Pool")->children().size(), 1u) << "the same object";
}

}  // namespace
}  // namespace tf::test
