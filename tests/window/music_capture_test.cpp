// The game music as it reaches the sound device: the game plays the menu
// for a while and OpenAL's loopback device records what it mixed, step by step.
#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "support/Signal.h"

namespace tf::test {
namespace {

namespace fs = std::filesystem;
using namespace signal;

TEST(MusicCapture, TheMenusMusicHasChordsAndABeat) {
  const fs::path dir = fs::temp_directory_path() / ("tilefall-music-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string wav = (dir / "out.wav").string();
  std::ofstream(dir / "script.txt") << "wait 9\nquit\n";
  const char* bin = std::getenv("TILEFALL_BIN");
  if (!bin) bin = TILEFALL_BIN_PATH;
  const std::string cmd = std::string("ALSOFT_CONF=/dev/null ASAN_OPTIONS=detect_leaks=0 ") + bin +
                          " --headless --seed 3 --record-sound " + wav + " --prefs " + (dir / "prefs.json").string() +
                          " --script " + (dir / "script.txt").string() + " > " + (dir / "log.txt").string() + " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << std::ifstream(dir / "log.txt").rdbuf();

  int rate = 0;
  std::vector<float> all = ReadWav(wav, rate);
  fs::remove_all(dir);
  ASSERT_GT(rate, 0);
  ASSERT_GT(all.size(), static_cast<size_t>(rate) * 7);
  // From the music's first bar on (it fades in as the loader starts it).
  const std::vector<float> s(all.begin() + rate / 2, all.end());
  const auto window = static_cast<size_t>(2 * rate);
  int withChords = 0, windows = 0;
  for (size_t at = 0; at + window <= s.size(); at += window, ++windows) {
    withChords += PitchClasses(Chroma(s, rate, at, at + window), 0.08) >= 3 ? 1 : 0;
  }
  EXPECT_EQ(withChords, windows) << "every two seconds hold at least three pitch classes";
  const Pulse pulse = FindPulse(Onsets(s, rate, 20, 150), 25, 200);
  std::cout << "captured music: pulse every " << pulse.lag * 10 << " ms, strength " << pulse.strength << "\n";
  EXPECT_GT(pulse.strength, 0.4) << "the drums beat regularly";
}

}  // namespace
}  // namespace tf::test
