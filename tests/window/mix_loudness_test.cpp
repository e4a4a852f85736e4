// The mix as a player hears it, recorded in step with the game by OpenAL's
// loopback device and measured by loudness (ITU-R BS.1770, libebur128): the
// menu's music, a minute of the bot's run and its two stems (effects alone,
// music alone, from the same seed), the hardcore loop against the game loop,
// the changes of track, and every effect at once.
#include <gmock/gmock.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "backends/openal/OpenAlOutput.h"
#include "device/InGameSoundManager.h"
#include "engine/audio/Audio.h"
#include "foundation/MainAssets.h"
#include "foundation/SoundsAssets.h"
#include "interface/SoundSettingsPanel.h"
#include "support/EngineTest.h"
#include "support/Loudness.h"
#include "support/Signal.h"

namespace tf::test {
namespace {

namespace fs = std::filesystem;
using loudness::Measure;
using loudness::Measured;

fs::path TempDir(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("tilefall-mix-" + std::to_string(::getpid()) + "-" + name);
  fs::create_directories(dir);
  return dir;
}

struct Recording {
  std::vector<float> samples;  // stereo, interleaved
  int rate = 0;
  std::string report;
};

// The headless game with `options` for `seconds` of game time, its sound
// recorded; `prefs` is the preference file's text.
Recording Record(const std::string& name, const std::string& options, double seconds, const std::string& prefs = "{}") {
  const fs::path dir = TempDir(name);
  std::ofstream(dir / "prefs.json") << prefs;
  const char* bin = std::getenv("TILEFALL_BIN");
  if (!bin) bin = TILEFALL_BIN_PATH;
  const std::string cmd = std::string("ALSOFT_CONF=/dev/null ASAN_OPTIONS=detect_leaks=0 ") + bin +
                          " --headless --seed 3 " + options + " --seconds " + std::to_string(seconds) + " --prefs " +
                          (dir / "prefs.json").string() + " --record-sound " + (dir / "out.wav").string() +
                          " --report " + (dir / "report.json").string() + " > " + (dir / "log.txt").string() + " 2>&1";
  Recording r;
  EXPECT_EQ(std::system(cmd.c_str()), 0) << std::ifstream(dir / "log.txt").rdbuf();
  int channels = 0;
  r.samples = signal::ReadWavChannels((dir / "out.wav").string(), r.rate, channels);
  EXPECT_EQ(channels, 2);
  std::ifstream report(dir / "report.json");
  r.report.assign(std::istreambuf_iterator<char>(report), std::istreambuf_iterator<char>());
  fs::remove_all(dir);
  return r;
}

void Print(const char* what, const Measure& m) {
  std::cout << what << ": " << m.integrated << " LUFS integrated, " << m.shortTermMax << " LUFS short-term at most, "
            << m.truePeak << " dBTP\n";
}

TEST(Mix, TheMenusMusicAloneMeasuresAboutMinus23Lufs) {
  const Recording r = Record("menu", "", 61);
  ASSERT_GT(r.rate, 0);
  const Measure m = Measured(r.samples, 2, r.rate, 1, 61);
  Print("the menu's music", m);
  EXPECT_NEAR(m.integrated, -23, 1.5);
  EXPECT_LE(m.truePeak, -1);
}

// One seed, three recordings: everything, the effects alone (music off) and
// the music alone (effects off). The switches do not change the run.
TEST(Mix, ABotRunMeasuresAboutMinus16LufsWithTheEffectsFourToEightDecibelsOverTheMusic) {
  const Recording all = Record("all", "--autoplay", 70);
  const Recording effects = Record("effects", "--autoplay", 70, R"({"musicAudio": 0})");
  const Recording music = Record("music", "--autoplay", 70, R"({"sfxAudio": 0})");
  ASSERT_GT(all.rate, 0);
  auto course = [](const std::string& report) {
    // Everything but the switches' own traces.
    return report.substr(0, report.find("\"music\""));
  };
  EXPECT_EQ(course(effects.report), course(all.report));
  EXPECT_EQ(course(music.report), course(all.report));
  const Measure run = Measured(all.samples, 2, all.rate, 5, 65);
  const Measure fx = Measured(effects.samples, 2, effects.rate, 5, 65);
  const Measure mu = Measured(music.samples, 2, music.rate, 5, 65);
  Print("a minute of the bot's run", run);
  Print("its effects alone", fx);
  Print("its music alone", mu);
  EXPECT_NEAR(run.integrated, -16, 1.5);
  EXPECT_GE(fx.integrated - mu.integrated, 4);
  EXPECT_LE(fx.integrated - mu.integrated, 8);
  EXPECT_LE(run.truePeak, -1);
}

// The sound manager playing into the loopback device in this process.
class MixRecording : public EngineTest {
 protected:
  MixRecording() : dir(TempDir(::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    RegisterResources();
    SoundSettingsPanel::Publish(nullptr, nullptr);
    std::string error;
    recorder = OpenAlOutput::OpenRecorder((dir / "out.wav").string(), 1.0 / 60.0, error);
    EXPECT_TRUE(recorder) << error;
    if (recorder) AudioOutput::Use(recorder);
  }
  ~MixRecording() override {
    AudioOutput::Use(std::make_shared<NullAudioOutput>());
    fs::remove_all(dir);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      EngineTest::Frames(1);
      if (recorder) recorder->Update();
    }
  }
  // The recording so far, both channels mixed to one.
  std::vector<float> Mono() {
    int rate = 0;
    return signal::ReadWav((dir / "out.wav").string(), rate);
  }
  std::vector<float> Stereo() {
    int rate = 0, channels = 0;
    return signal::ReadWavChannels((dir / "out.wav").string(), rate, channels);
  }
  fs::path dir;
  std::shared_ptr<OpenAlOutput> recorder;
};

// A loop as the game plays it: the clip at its volume.
Measure LoopMeasure(Music music, float volume) {
  for (const auto& c : SoundsAssets::I().musicAudioClips) {
    if (c->music != music) continue;
    std::vector<float> s = c->audioClip->Samples();
    for (float& x : s) x *= volume;
    return Measured(s, 1, c->audioClip->frequency);
  }
  return {};
}

TEST_F(MixRecording, TheHardcoreLoopIsAboutTwoLoudnessUnitsOverTheGameLoop) {
  const SoundSettings& v = *MainAssets::I().soundSettings;
  const double game = LoopMeasure(Music::Game, v.gameMusic).integrated,
               hardcore = LoopMeasure(Music::Hardcore, v.hardcoreMusic).integrated;
  std::cout << "the game loop " << game << " LUFS, the hardcore loop " << hardcore
            << " LUFS (mono, at their volumes)\n";
  EXPECT_NEAR(hardcore - game, 2, 0.75);
  // Mastered by loudness behind a limiter: at full volume neither passes -1 dBTP.
  for (const Music m : {Music::Game, Music::Hardcore}) {
    const Measure full = LoopMeasure(m, 1);
    std::cout << "loop " << static_cast<int>(m) << " mastered: " << full.integrated << " LUFS, " << full.truePeak
              << " dBTP\n";
    EXPECT_LE(full.truePeak, -1) << static_cast<int>(m);
  }
}

// Into hardcore, out of it, and off: the old track fades out and is silent
// before the new one fades in; nothing is cut.
TEST_F(MixRecording, ChangesOfTrackFadeWithoutAStepOrAnOverlap) {
  const SoundSettings& v = *MainAssets::I().soundSettings;
  constexpr int kRate = OpenAlOutput::RECORDING_RATE;
  InGameSoundManager::PlayMusic(Music::Game, v.gameMusic);
  Frames(120);
  InGameSoundManager::PlayMusic(Music::Hardcore, v.hardcoreMusic);
  Frames(120);
  InGameSoundManager::PlayMusic(Music::Game, v.gameMusic);
  Frames(120);
  InGameSoundManager::StopMusic();
  Frames(30);
  const std::vector<float> s = Mono();
  auto rms = [&s](double from, double to) {
    return signal::Rms(s, static_cast<size_t>(from * kRate), static_cast<size_t>(to * kRate));
  };
  for (const double change : {2.0, 4.0, 6.0}) {
    const double before = rms(change - 0.2, change);
    ASSERT_GT(before, 0.005) << change;
    EXPECT_GT(rms(change, change + 0.02), 0.4 * before) << "the first 20 ms after the change at " << change << " s";
    // Silence between the tracks: the fade is over within 100 ms.
    double quietest = 1;
    for (double t = change + 0.05; t < change + 0.12; t += 0.005) quietest = std::min(quietest, rms(t, t + 0.005));
    EXPECT_LT(quietest, 0.02 * before) << "one track at a time at " << change << " s";
    if (change < 6) {
      // The new track comes up over its fade, not all at once.
      double start = change + 0.05;
      while (start < change + 0.2 && rms(start, start + 0.005) < 0.02 * before) start += 0.005;
      EXPECT_LT(start, change + 0.12) << "the new track starts after one fade";
      EXPECT_LT(rms(start, start + 0.015), 0.7 * rms(start + 0.1, start + 0.3)) << "it fades in at " << start << " s";
    }
  }
}

// Every effect of the game at once, over the louder loop: the sum stays a
// decibel under full scale, true peak included.
TEST_F(MixRecording, EveryEffectAtOnceStaysUnderMinus1Dbtp) {
  const SoundSettings& v = *MainAssets::I().soundSettings;
  InGameSoundManager::PlayMusic(Music::Hardcore, v.hardcoreMusic);
  Frames(30);
  const std::pair<Sound, float> all[] = {{Sound::PlayerJump, v.playerJump},
                                         {Sound::PlayerLand, v.playerLand},
                                         {Sound::PlayerTurn, v.playerTurn},
                                         {Sound::PlayerDie, v.playerDie},
                                         {Sound::PickRuby, v.pickRuby},
                                         {Sound::PickDiamond, v.pickDiamond},
                                         {Sound::ButtonPushIn, v.buttonPushIn},
                                         {Sound::ButtonPushOut, v.buttonPushOut},
                                         {Sound::NewHighScore, v.newHighScore},
                                         {Sound::UseItem, v.useItem},
                                         {Sound::BuyItem, v.buyItem},
                                         {Sound::StoreChange, v.storeChange},
                                         {Sound::SkinChicken, v.customSkin},
                                         {Sound::SkinDirt, v.customSkin},
                                         {Sound::SkinPumpkin, v.customSkin},
                                         {Sound::SkinRubiks, v.customSkin},
                                         {Sound::SkinSlime, v.customSkin},
                                         {Sound::StarsParticles, v.starsParticles},
                                         {Sound::JewelsParticles, v.jewelsParticles}};
  for (const auto& [sound, volume] : all) InGameSoundManager::PlaySound(sound, volume);
  Frames(90);
  const Measure m = Measured(Stereo(), 2, OpenAlOutput::RECORDING_RATE);
  Print("every effect at once over the hardcore loop", m);
  EXPECT_LE(m.truePeak, -1);
}

}  // namespace
}  // namespace tf::test
