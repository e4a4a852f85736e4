// The game's music and effects measured as a listener hears them: harmony
// that moves and drums that keep a pulse in both loops (the hardcore one
// faster), a sound of its own for every effect, effects heard above the music
// at their volumes, and samples that owe nothing to the floating-point unit.
#include "content/Synth.h"

#include <gmock/gmock.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "foundation/MainAssets.h"
#include "foundation/SoundsAssets.h"
#include "support/EngineTest.h"
#include "support/Signal.h"

namespace tf::test {
namespace {

using namespace signal;
constexpr int kRate = content::SAMPLE_RATE;

const std::vector<float>& Loop(Music m) {
  static std::map<Music, std::vector<float>> made;
  auto it = made.find(m);
  if (it == made.end()) it = made.emplace(m, content::SynthesizeMusic(m)).first;
  return it->second;
}

const char* Name(Music m) {
  return m == Music::Game ? "game" : "hardcore";
}

TEST(Music, EveryStretchOfABarHoldsSeveralPitchesAndTheHarmonyMoves) {
  for (Music m : {Music::Game, Music::Hardcore}) {
    const std::vector<float>& s = Loop(m);
    EXPECT_EQ(s.size(), static_cast<size_t>(std::lround(content::MusicLength(m) * kRate))) << Name(m);
    if (m == Music::Game) {
      EXPECT_GT(s.size(), static_cast<size_t>(25 * kRate)) << "the game loop: about half a minute";
    } else {
      // Six to eight bars of 1.6 s, about an episode of hardcore mode (10 s): all of it is heard.
      EXPECT_GE(s.size(), static_cast<size_t>(6 * 1.6 * kRate)) << "the hardcore loop";
      EXPECT_LE(s.size(), static_cast<size_t>(8 * 1.6 * kRate)) << "the hardcore loop";
    }
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::abs(v));
    EXPECT_LE(peak, 1.0f) << Name(m);
    EXPECT_GT(peak, 0.3f) << Name(m);

    std::set<size_t> strongest;
    const size_t window = 2 * kRate;  // about a bar of either piece
    for (size_t at = 0; at + window <= s.size(); at += window) {
      const std::vector<double> c = Chroma(s, kRate, at, at + window);
      EXPECT_GE(PitchClasses(c, 0.08), 3) << Name(m) << " at " << at / kRate << " s";
      strongest.insert(static_cast<size_t>(std::max_element(c.begin(), c.end()) - c.begin()));
    }
    EXPECT_GE(strongest.size(), 3u) << Name(m) << ": the leading pitch changes as the chords move";
  }
}

TEST(Music, NoStretchOfTheLoopComesBackUnchangedWithinEightSeconds) {
  // One bar played over and over would come back identical a bar later.
  for (Music m : {Music::Game, Music::Hardcore}) {
    // At a quarter of the rate: what repeats is the music, not its hiss.
    const double similarity = LargestSelfSimilarity(Decimated(Loop(m), 4), kRate / 20, 2 * kRate);
    std::cout << Name(m) << ": largest self-similarity within 8 s " << similarity << "\n";
    EXPECT_LT(similarity, 0.8) << Name(m);
  }
}

TEST(Music, TheDrumsKeepAPulseAndTheHardcoreLoopBeatsFaster) {
  std::map<Music, Pulse> pulse;
  for (Music m : {Music::Game, Music::Hardcore}) {
    // Kick drums live below 150 Hz; their onsets repeat at the pulse.
    pulse[m] = FindPulse(Onsets(Loop(m), kRate, 20, 150), 25, 200);
    std::cout << Name(m) << ": pulse every " << pulse[m].lag * 10 << " ms, strength " << pulse[m].strength << "\n";
    EXPECT_GT(pulse[m].strength, 0.4) << Name(m) << ": the drums beat regularly";
  }
  EXPECT_LT(pulse[Music::Hardcore].lag, pulse[Music::Game].lag);
}

TEST(Synthesis, TheSamplesDoNotDependOnTheFloatingPointEnvironment) {
  // Integer synthesis gives the same samples whatever the rounding mode (and
  // so whatever the platform's floating-point unit and maths library).
  const std::vector<float> beforeMusic = Loop(Music::Game);
  std::vector<std::vector<float>> beforeSounds;
  for (int s = 1; s <= static_cast<int>(Sound::JewelsParticles); ++s)
    beforeSounds.push_back(content::SynthesizeSound(static_cast<Sound>(s)));
  const int mode = std::fegetround();
  std::fesetround(FE_UPWARD);
  const std::vector<float> music = content::SynthesizeMusic(Music::Game);
  std::vector<std::vector<float>> sounds;
  for (int s = 1; s <= static_cast<int>(Sound::JewelsParticles); ++s)
    sounds.push_back(content::SynthesizeSound(static_cast<Sound>(s)));
  std::fesetround(mode);
  EXPECT_TRUE(music == beforeMusic);
  for (size_t i = 0; i < sounds.size(); ++i) EXPECT_TRUE(sounds[i] == beforeSounds[i]) << "sound " << i + 1;
}

// A coarse spectrogram: the share of energy in ten octave bands (31 Hz to
// 16 kHz) in each quarter of the sound, as a unit vector.
std::vector<double> Signature(const std::vector<float>& s) {
  constexpr size_t kN = 1024;
  std::vector<double> cells(40, 0.0);
  for (size_t at = 0; at < s.size(); at += kN / 2) {
    const size_t quarter = std::min<size_t>(3, 4 * (at + kN / 2) / (s.size() + 1));
    const std::vector<double> p = FramePower(s, at, kN);
    for (size_t k = 1; k < p.size(); ++k) {
      const double band = std::floor(std::log2(static_cast<double>(k) * kRate / kN / 31.25));
      if (band >= 0 && band < 10) cells[quarter * 10 + static_cast<size_t>(band)] += p[k];
    }
  }
  double total = 0;
  for (double v : cells) total += v;
  for (double& v : cells) v = total > 0 ? std::sqrt(v / total) : 0;
  return cells;
}

class Sounds : public EngineTest {
 protected:
  Sounds() { RegisterResources(); }
  static const char* SoundName(Sound s) {
    static const char* const kNames[] = {"Empty",         "PlayerJump",   "PlayerLand",     "PlayerTurn",
                                         "PlayerDie",     "PickRuby",     "PickDiamond",    "ButtonPushIn",
                                         "ButtonPushOut", "NewHighScore", "UseItem",        "BuyItem",
                                         "StoreChange",   "SkinChicken",  "SkinDirt",       "SkinPumpkin",
                                         "SkinRubiks",    "SkinSlime",    "StarsParticles", "JewelsParticles"};
    return kNames[static_cast<int>(s)];
  }
  // The clip the game plays for `s`, made as a sound device would ask for it.
  static const std::vector<float>& Clip(Sound s) {
    for (const auto& c : SoundsAssets::I().soundClipsList) {
      if (c->sound == s) return c->audioClip->Samples();
    }
    throw std::logic_error("no clip");
  }
  static float ClipLength(Sound s) {
    for (const auto& c : SoundsAssets::I().soundClipsList) {
      if (c->sound == s) return c->audioClip->length;
    }
    return 0;
  }
  // The loudest 50 ms of a sound.
  static double Loudest(const std::vector<float>& s) {
    double best = 0;
    for (size_t at = 0; at < s.size(); at += kRate / 100) best = std::max(best, Rms(s, at, at + kRate / 20));
    return best;
  }
};

TEST_F(Sounds, EveryEffectHasASignatureOfItsOwn) {
  std::vector<Sound> sounds;
  std::vector<std::vector<double>> signatures;
  for (int i = 1; i <= static_cast<int>(Sound::JewelsParticles); ++i) {
    const auto s = static_cast<Sound>(i);
    const std::vector<float>& clip = Clip(s);
    // The pool takes the sound object back after the clip's stated length.
    EXPECT_EQ(clip.size(), static_cast<size_t>(std::lround(ClipLength(s) * kRate))) << SoundName(s);
    EXPECT_GT(Loudest(clip), 0.05) << SoundName(s);
    sounds.push_back(s);
    signatures.push_back(Signature(clip));
  }
  double closest = 2;
  for (size_t a = 0; a < sounds.size(); ++a) {
    for (size_t b = a + 1; b < sounds.size(); ++b) {
      double d = 0;
      for (size_t k = 0; k < signatures[a].size(); ++k)
        d += (signatures[a][k] - signatures[b][k]) * (signatures[a][k] - signatures[b][k]);
      d = std::sqrt(d / 2);  // 0 the same, 1 nothing in common
      closest = std::min(closest, d);
      EXPECT_GT(d, 0.25) << SoundName(sounds[a]) << " and " << SoundName(sounds[b]) << " sound alike";
    }
  }
  std::cout << "closest pair of effects: " << closest << "\n";
}

TEST_F(Sounds, TheRunsEffectsStandAboveTheMusicAtTheirVolumes) {
  const SoundSettings& v = *MainAssets::I().soundSettings;
  // The music's loud moments: the 90th percentile of its 50 ms levels.
  auto musicLevel = [](Music m, float volume) {
    const std::vector<float>& s = Loop(m);
    std::vector<double> levels;
    for (size_t at = 0; at + kRate / 20 <= s.size(); at += kRate / 20) levels.push_back(Rms(s, at, at + kRate / 20));
    std::sort(levels.begin(), levels.end());
    return levels[levels.size() * 9 / 10] * volume;
  };
  // The balance by loudness is measured on recordings of the game (the mix
  // tests); here each effect is at least as loud as the game loop's loud moments.
  const double music = musicLevel(Music::Game, v.gameMusic);
  const std::pair<Sound, float> run[] = {
      {Sound::PlayerJump, v.playerJump},  {Sound::PlayerLand, v.playerLand}, {Sound::PlayerTurn, v.playerTurn},
      {Sound::PlayerDie, v.playerDie},    {Sound::PickRuby, v.pickRuby},     {Sound::PickDiamond, v.pickDiamond},
      {Sound::SkinChicken, v.customSkin}, {Sound::SkinDirt, v.customSkin},   {Sound::SkinPumpkin, v.customSkin},
      {Sound::SkinRubiks, v.customSkin},  {Sound::SkinSlime, v.customSkin}};
  for (const auto& [sound, volume] : run) {
    const double level = Loudest(Clip(sound)) * volume;
    EXPECT_GT(level, music) << SoundName(sound) << " at " << level << " against the music's " << music;
  }
}

TEST_F(Sounds, TheHardcoreLoopIsMadeTogetherWithTheGameMusic) {
  // The game music is made while the game loads; the hardcore loop made
  // only when its phase first starts would stall the run for a moment.
  std::shared_ptr<AudioClip> game, hardcore;
  for (const auto& c : SoundsAssets::I().musicAudioClips) (c->music == Music::Game ? game : hardcore) = c->audioClip;
  ASSERT_TRUE(game && hardcore);
  EXPECT_TRUE(hardcore->samples.empty()) << "nothing is made before a sound device asks";
  game->Samples();
  EXPECT_EQ(hardcore->samples.size(), static_cast<size_t>(std::lround(hardcore->length * kRate)));
}

// The page makes a loop a piece at a time between frames; a device that
// asks for it sooner gets the rest made at once. Either way the samples are
// those made whole.
TEST(Synthesis, ALoopMadeInPiecesHasTheSamplesOfOneMadeWhole) {
  for (Music m : {Music::Game, Music::Hardcore}) {
    const std::vector<float>& whole = Loop(m);
    AudioClip spread;
    spread.inPieces = [m] { return content::MusicInPieces(m); };
    int pieces = 1;
    while (!spread.MakePiece()) ++pieces;
    EXPECT_GT(pieces, 200) << Name(m) << ": the work is cut small";
    EXPECT_TRUE(spread.samples == whole) << Name(m);

    AudioClip interrupted;
    interrupted.inPieces = spread.inPieces;
    for (int k = 0; k < pieces / 2; ++k) ASSERT_FALSE(interrupted.MakePiece()) << Name(m);
    EXPECT_TRUE(interrupted.Samples() == whole) << Name(m) << ", finished when asked for halfway";
  }
}

}  // namespace
}  // namespace tf::test

namespace tf::test {
namespace {

using namespace signal;

// Share of a clip's energy between `lo` and `hi` Hz.
double BandShare(const std::vector<float>& s, double lo, double hi) {
  constexpr size_t kN = 4096;
  double in = 0, total = 0;
  for (size_t at = 0; at < s.size(); at += kN / 2) {
    const std::vector<double> p = FramePower(s, at, kN);
    for (size_t k = 1; k < p.size(); ++k) {
      const double hz = static_cast<double>(k) * kRate / kN;
      total += p[k];
      if (hz >= lo && hz < hi) in += p[k];
    }
  }
  return total > 0 ? in / total : 0;
}

class Effects : public EngineTest {
 protected:
  Effects() { RegisterResources(); }
  static std::vector<float> Clip(Sound s) { return content::SynthesizeSound(s); }
};

// The ruby's chime in the loops' key (C major, A minor): no C sharp.
TEST_F(Effects, TheRubysChimeIsInTheLoopsKey) {
  const std::vector<double> c = Chroma(Clip(Sound::PickRuby), kRate, 0, static_cast<size_t>(0.5 * kRate));
  double total = 0;
  for (double v : c) total += v;
  EXPECT_LT(c[1] / total, 0.03) << "C sharp";
  for (int pc : {9, 0, 4}) EXPECT_GT(c[static_cast<size_t>(pc)] / total, 0.1) << "A minor's pitch class " << pc;
}

// The jump answers the tap: its loudest 5 ms come within 10 ms of its start.
TEST_F(Effects, TheJumpReachesItsPeakWithinTenMilliseconds) {
  const std::vector<float> s = Clip(Sound::PlayerJump);
  const size_t w = kRate / 200;
  size_t loudest = 0;
  double best = 0;
  for (size_t at = 0; at + w <= s.size(); at += w / 5) {
    const double r = Rms(s, at, at + w);
    if (r > best) {
      best = r;
      loudest = at;
    }
  }
  EXPECT_LE(static_cast<double>(loudest) / kRate, 0.010);
}

// The landing is heard on a phone's speaker: its body between 150 and
// 300 Hz, a contact between 1 and 2 kHz, little under 120 Hz.
TEST_F(Effects, TheLandingsBodyAndContactAreWhereAPhoneSpeakerPlays) {
  const std::vector<float> s = Clip(Sound::PlayerLand);
  EXPECT_GT(BandShare(s, 140, 320), 0.5) << "the body";
  // The first 40 ms, in the middle of a frame (the window would hide them at its edge).
  std::vector<float> first(4096, 0.0f);
  std::copy(s.begin(), s.begin() + kRate / 25, first.begin() + (4096 - kRate / 25) / 2);
  EXPECT_GT(BandShare(first, 1000, 2000), 0.05) << "the contact, in its first 40 ms";
  EXPECT_LT(BandShare(s, 0, 120), 0.05) << "what a phone cannot play";
}

// Every effect ends in silence, not on a cut note (the use-item pluck rang
// past its old clip).
TEST_F(Effects, EveryEffectHasFadedOutWhenItsClipEnds) {
  for (int i = 1; i <= static_cast<int>(Sound::JewelsParticles); ++i) {
    const std::vector<float> s = Clip(static_cast<Sound>(i));
    const size_t tail = kRate / 200;
    ASSERT_GT(s.size(), tail);
    float last = 0;
    for (size_t k = s.size() - tail; k < s.size(); ++k) last = std::max(last, std::abs(s[k]));
    EXPECT_LT(last, 0.03f) << "sound " << i;
  }
}

}  // namespace
}  // namespace tf::test

namespace tf::test {
namespace {

// FNV-1a over the samples' bits: any change to a sample changes it.
std::uint64_t Fingerprint(const std::vector<float>& s) {
  std::uint64_t h = 1469598103934665603ull;
  for (const float v : s) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    for (int k = 0; k < 4; ++k) {
      h ^= (bits >> (8 * k)) & 0xFFu;
      h *= 1099511628211ull;
    }
  }
  return h;
}

// What the player hears, pinned: every effect and both loops are the
// samples they were when their sound was tuned, so moving or spreading the
// synthesis cannot change a note unnoticed.
TEST(Synthesis, EveryBufferHasTheSamplesItWasTunedWith) {
  struct Case {
    const char* name;
    std::vector<float> (*make)();
    std::uint64_t fingerprint;
  };
  static const Case kCases[] = {
      {"game loop", [] { return content::SynthesizeMusic(Music::Game); }, 5302664768825796767u},
      {"hardcore loop", [] { return content::SynthesizeMusic(Music::Hardcore); }, 11842874723030616350u},
      {"PlayerJump", [] { return content::SynthesizeSound(Sound::PlayerJump); }, 7932151071075739275u},
      {"PlayerLand", [] { return content::SynthesizeSound(Sound::PlayerLand); }, 6366465583661824047u},
      {"PlayerTurn", [] { return content::SynthesizeSound(Sound::PlayerTurn); }, 13401603647218533955u},
      {"PlayerDie", [] { return content::SynthesizeSound(Sound::PlayerDie); }, 9549854547317750411u},
      {"PickRuby", [] { return content::SynthesizeSound(Sound::PickRuby); }, 14325591064360816351u},
      {"PickDiamond", [] { return content::SynthesizeSound(Sound::PickDiamond); }, 15399149499060662631u},
      {"ButtonPushIn", [] { return content::SynthesizeSound(Sound::ButtonPushIn); }, 7592302947589565497u},
      {"ButtonPushOut", [] { return content::SynthesizeSound(Sound::ButtonPushOut); }, 14082763280124348234u},
      {"NewHighScore", [] { return content::SynthesizeSound(Sound::NewHighScore); }, 4435774655694161473u},
      {"UseItem", [] { return content::SynthesizeSound(Sound::UseItem); }, 11130848453373401194u},
      {"BuyItem", [] { return content::SynthesizeSound(Sound::BuyItem); }, 17181760929018822355u},
      {"StoreChange", [] { return content::SynthesizeSound(Sound::StoreChange); }, 359246444776431887u},
      {"SkinChicken", [] { return content::SynthesizeSound(Sound::SkinChicken); }, 12096462201476151084u},
      {"SkinDirt", [] { return content::SynthesizeSound(Sound::SkinDirt); }, 16859289899294410244u},
      {"SkinPumpkin", [] { return content::SynthesizeSound(Sound::SkinPumpkin); }, 10584348365898625771u},
      {"SkinRubiks", [] { return content::SynthesizeSound(Sound::SkinRubiks); }, 8701151424899685877u},
      {"SkinSlime", [] { return content::SynthesizeSound(Sound::SkinSlime); }, 10651714830638426258u},
      {"StarsParticles", [] { return content::SynthesizeSound(Sound::StarsParticles); }, 13286937917234343990u},
      {"JewelsParticles", [] { return content::SynthesizeSound(Sound::JewelsParticles); }, 17259403226834761055u},
  };
  for (const Case& c : kCases) {
    const std::vector<float> samples = c.make();
    EXPECT_EQ(Fingerprint(samples), c.fingerprint) << c.name << ", " << samples.size() << " samples";
  }
}

}  // namespace
}  // namespace tf::test
