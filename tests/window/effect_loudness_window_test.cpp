// The same effect is as loud two minutes into a run as five seconds into
// one, as recorded at OpenAL's output (its loopback device mixes each fixed
// step's samples, so the headless game records in step and fast). With
// the music off, the death of the cube (its sound and the stars of a new
// best score) is the last thing heard before a silence: once about 5 s into
// the first run, once about 120 s into the second, and each time followed
// by a silence longer than any during play.
#include <gmock/gmock.h>

#include <iostream>

#include "window/WindowFixture.h"

namespace tf::test::window {
namespace {

// The loudness of the last sound before each silence of at least `quiet`
// seconds: the root of its energy, from the silence before it to the one
// after it (so it does not depend on where the sound falls in the windows).
std::vector<double> LastSoundsBeforeSilences(const std::vector<float>& s, int rate, double quiet) {
  const double step = 0.01;
  std::vector<double> levels;
  for (double t = 0; t + step <= static_cast<double>(s.size()) / rate; t += step)
    levels.push_back(Rms(s, rate, t, t + step));
  auto silent = [&levels](size_t i) { return levels[i] < 0.002; };
  std::vector<double> found;
  const auto need = static_cast<size_t>(quiet / step);
  size_t quietFor = 0;
  for (size_t i = 0; i < levels.size(); ++i) {
    quietFor = silent(i) ? quietFor + 1 : 0;
    if (quietFor != need || i < need + 1) continue;
    size_t end = i - need + 1, begin = end;  // the sound is [begin, end)
    while (begin > 0 && !silent(begin - 1)) --begin;
    if (begin == end) continue;
    double energy = 0;
    for (size_t k = begin; k < end; ++k) energy += levels[k] * levels[k] * step;
    found.push_back(std::sqrt(energy));
  }
  return found;
}

class EffectLoudnessWindow : public WindowGame {};

TEST_F(EffectLoudnessWindow, TheCubesDeathSoundsTheSameAfterFiveSecondsAndAfterTwoMinutes) {
  const std::string wav = Path("out.wav");
  std::ofstream(dir / "prefs.json") << R"({"musicAudio": 0})";
  const std::string script =
      "wait 3.5\n"
      "call MenuController.StartGameButton Menu\n"
      "wait 0.3\n"
      "call MenuController.StartGameButton HowToPlay\n"
      "autoplay on\nwait 5\nautoplay off\nwait-until Dead 30\nstate\nwait 7\n"
      "autoplay on\nwait 121\nautoplay off\nwait-until Dead 30\nstate\nwait 7\nquit\n";
  ASSERT_EQ(Play(script, "ALSOFT_CONF=/dev/null", 180, 320, "--headless --seed 5 --record-sound " + wav), 0) << Log();
  const std::string log = Log();
  EXPECT_THAT(log, ::testing::HasSubstr("\"runs\":2,\"deaths\":2")) << "two runs, each ended by its own death";
  int rate = 0;
  const std::vector<float> samples = ReadWav(wav, rate);
  ASSERT_GT(rate, 0);
  // Nothing is heard for 5 s only after a death: the bot's runs make a
  // sound at least every second or so.
  const std::vector<double> deaths = LastSoundsBeforeSilences(samples, rate, 5);
  ASSERT_EQ(deaths.size(), 2u);
  const double early = deaths[0], late = deaths[1];
  std::cout << "the death heard after 5 s: " << early << ", after 120 s: " << late << "\n";
  EXPECT_GT(early, 0.02) << "heard at all";
  // Not quieter: the fault this guards against took it to 61 %. What
  // overlaps the death sound (the last landing, a turn) and the effects'
  // own variation can make either one a little louder.
  EXPECT_GT(late, early * 0.85) << "as loud after two minutes";
}

}  // namespace
}  // namespace tf::test::window
