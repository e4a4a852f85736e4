// The game in a real window under Xvfb: screenshots checked by regions and
// colours as a person would look at them, and the sound that reaches
// OpenAL's output, recorded in step with the game by its loopback device.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "window/WindowFixture.h"

// The pictures are read with stb_image (its implementation is defined here).
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace tf::test {
namespace {

namespace fs = std::filesystem;

// The fixture's picture: its counts clamp a region to the picture's edges.
using window::Picture;

bool White(const std::uint8_t* p) {
  return p[0] > 225 && p[1] > 225 && p[2] > 225;
}

class Window : public ::testing::Test {
 protected:
  Window() {
    dir = fs::temp_directory_path() / ("tilefall-window-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  ~Window() override { fs::remove_all(dir); }

  // Runs the game in a 540x960 window under Xvfb with `script` (and `options`).
  int Play(const std::string& script, const std::string& environment, const std::string& options = "") {
    const char* bin = std::getenv("TILEFALL_BIN");
    if (!bin) bin = TILEFALL_BIN_PATH;
    std::ofstream(dir / "script.txt") << script;
    const std::string cmd = environment + " ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 540x960x24' " +
                            std::string(bin) + " --seed 3 " + options + " --size 540x960 --prefs " +
                            (dir / "prefs.json").string() + " --script " + (dir / "script.txt").string() + " > " +
                            (dir / "log.txt").string() + " 2>&1";
    return std::system(cmd.c_str());
  }
  std::string Path(const char* name) const { return (dir / name).string(); }

  fs::path dir;
};

const char* kStartAndPlay =
    "call MenuController.StartGameButton Menu\n"
    "wait 0.3\n"
    "call MenuController.StartGameButton HowToPlay\n"
    "autoplay on\n";

TEST_F(Window, MenuRunAndRestartLookAsTheyShould) {
  const std::string script = "wait 3.5\nscreenshot " + Path("menu.png") + "\n" + kStartAndPlay + "wait 6\nscreenshot " +
                             Path("run.png") + "\nautoplay off\nwait-until Dead 30\nwait 1.2\nscreenshot " +
                             Path("restart.png") + "\nquit\n";
  // A seed whose first run ends over a theme where the dimmed button's red shows.
  ASSERT_EQ(Play(script, "ALSOFT_DRIVERS=null", "--seed 1"), 0) << std::ifstream(Path("log.txt")).rdbuf();

  const Picture menu(Path("menu.png"));
  ASSERT_EQ(menu.w, 540);
  ASSERT_EQ(menu.h, 960);
  const std::uint8_t* top = menu.At(270, 5);
  const std::uint8_t* bottom = menu.At(270, 954);
  EXPECT_GT(top[2], top[0] + 40) << "the sky end of the gradient is blue";
  EXPECT_GT(bottom[0], bottom[2]) << "the other end is warm";
  EXPECT_GT(menu.Count(80, 150, 460, 240, White), 2000) << "the title";
  EXPECT_GT(menu.Count(150, 715, 390, 770, White), 300) << "TAP TO PLAY";

  const Picture run(Path("run.png"));
  EXPECT_GT(run.Count(20, 40, 200, 130, White), 300) << "the score in digits, in the top left corner";
  EXPECT_GT(run.Count(150, 330, 390, 650, White), 400) << "the white cube near the middle";
  // The tiles share one material, so their lit tops are one colour over a
  // large area, whichever palette colour (or blend of two, after a landing)
  // the path shows; no step of the background's gradient comes near that.
  std::map<std::uint32_t, int> colours;
  for (size_t i = 0; i < run.rgb.size(); i += 3) {
    ++colours[static_cast<std::uint32_t>(run.rgb[i] << 16 | run.rgb[i + 1] << 8 | run.rgb[i + 2])];
  }
  const auto path = std::max_element(colours.begin(), colours.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; });
  EXPECT_GT(path->second, 40000) << "the path's tiles in their colour";
  const std::uint8_t pathColour[] = {static_cast<std::uint8_t>(path->first >> 16),
                                     static_cast<std::uint8_t>(path->first >> 8),
                                     static_cast<std::uint8_t>(path->first)};
  EXPECT_FALSE(White(pathColour)) << "the path is coloured";

  const Picture restart(Path("restart.png"));
  EXPECT_LT(restart.Brightness(), run.Brightness() - 15) << "the restart panel darkens the whole screen";
  // Without a life the continue button is there, dimmed: it cannot act.
  EXPECT_LT(
      restart.Count(120, 510, 420, 600, [](const std::uint8_t* p) { return p[0] > 200 && p[1] < 150 && p[2] < 150; }),
      500)
      << "the continue button, not at full strength";
  EXPECT_GT(restart.Count(120, 510, 420, 600, [](const std::uint8_t* p) { return p[0] > 120 && p[0] > p[2] + 30; }),
            5000)
      << "the continue button, dimmed";
}

TEST_F(Window, TheLoadingScreenAndEverySidePanelLookAsTheyShould) {
  // Every panel is opened and closed by clicks on its own controls.
  const std::string script =
      "wait 1\nscreenshot " + Path("loading.png") + "\nwait 2.6\nclick 270 78\nwait 0.7\nscreenshot " +
      Path("store.png") + "\nclick 270 100\nwait 0.7\nclick 270 140\nwait 0.7\nscreenshot " + Path("gift.png") +
      "\nclick 270 100\nwait 0.7\nclick 110 78\nwait 0.7\nscreenshot " + Path("settings.png") +
      "\nclick 270 100\nwait 0.7\nclick 430 78\nwait 0.7\nscreenshot " + Path("credits.png") +
      "\nclick 270 100\nwait 0.7\nclick 270 480\nwait 0.7\nscreenshot " + Path("howto.png") + "\nquit\n";
  ASSERT_EQ(Play(script, "ALSOFT_DRIVERS=null"), 0) << std::ifstream(Path("log.txt")).rdbuf();
  auto colour = [](int r, int g, int b) {  // each channel: > v when v > 0, < -v when v < 0
    return [r, g, b](const std::uint8_t* p) {
      auto ok = [](int v, int c) { return v > 0 ? c > v : c < -v; };
      return ok(r, p[0]) && ok(g, p[1]) && ok(b, p[2]);
    };
  };

  const Picture loading(Path("loading.png"));
  EXPECT_LT(loading.Brightness(), 60) << "the cover hides the game while it loads";
  EXPECT_GT(loading.Count(190, 460, 350, 505, White), 300) << "LOADING";

  const Picture store(Path("store.png"));
  EXPECT_GT(store.Count(200, 110, 340, 155, White), 300) << "the store's title";
  EXPECT_GT(store.Count(190, 260, 350, 440, colour(140, 140, 140)), 8000) << "the plain cube's picture";
  // The skin shown is the one worn: its put-on button is there, dimmed.
  EXPECT_LT(store.Count(150, 580, 390, 640, colour(-120, 120, 200)), 500) << "put on, not at full strength";
  EXPECT_GT(store.Count(150, 580, 390, 640, [](const std::uint8_t* p) { return p[2] > 100 && p[2] > p[0] + 40; }), 5000)
      << "the put-on button of the skin worn, dimmed";
  EXPECT_GT(store.Count(90, 695, 250, 745, colour(-120, 180, -150)), 4000) << "the offer switch on the skins";
  EXPECT_LT(store.Count(290, 695, 450, 745, colour(200, -120, 1)), 100) << "the life offer waits behind its switch";

  const Picture gift(Path("gift.png"));
  EXPECT_GT(gift.Count(10, 220, 86, 340, colour(200, 150, -80)), 300) << "today's highlight on the first day";
  EXPECT_GT(gift.Count(140, 615, 400, 685, colour(-120, 180, -150)), 5000) << "the collect button";
  EXPECT_GT(gift.Count(200, 735, 340, 775, White), 200) << "the countdown";

  const Picture settings(Path("settings.png"));
  for (int y : {290, 380, 470}) {
    EXPECT_GT(settings.Count(355, y - 20, 445, y + 20, colour(-120, 180, -150)), 1500)
        << "a switch that is on, row " << y;
  }
  EXPECT_GT(settings.Count(80, 555, 240, 645, White), 5000) << "the chosen language's flag";

  const Picture credits(Path("credits.png"));
  EXPECT_GT(credits.Count(120, 400, 420, 460, colour(190, -120, 120)), 5000) << "the first link";
  EXPECT_GT(credits.Count(120, 500, 420, 560, colour(-120, 120, 200)), 5000) << "the second link";

  const Picture howTo(Path("howto.png"));
  EXPECT_GT(howTo.Count(190, 315, 350, 350, White), 300) << "the desktop variant: LEFT CLICK";
}

// The recorder's .wav files are read, and measured, by the window tests' helpers.
using signal::ReadWav;
using window::Rms;

TEST_F(Window, MusicAndTheRunsSoundsReachTheSoundDevice) {
  // OpenAL's loopback device mixes each fixed step's samples as the window
  // build plays, so the recording starts with the game and does not depend
  // on how busy the machine is.
  const std::string wav = Path("out.wav");
  const std::string script = std::string("wait 3.5\n") + kStartAndPlay + "wait 9\nquit\n";
  ASSERT_EQ(Play(script, "ALSOFT_CONF=/dev/null", "--record-sound " + wav), 0)
      << std::ifstream(Path("log.txt")).rdbuf();
  int rate = 0;
  const std::vector<float> samples = ReadWav(wav, rate);
  ASSERT_GT(rate, 0);
  const double seconds = static_cast<double>(samples.size()) / rate;
  EXPECT_NEAR(seconds, 3.5 + 0.3 + 9, 0.1) << "one step of samples a frame";
  const double menu = Rms(samples, rate, 0.5, 3.0);                     // the game music alone
  const double run = Rms(samples, rate, seconds - 5.5, seconds - 0.5);  // with jumps, landings, turns and gems
  std::cout << "music alone " << menu << ", with the run's sounds " << run << "\n";
  EXPECT_GT(menu, 0.01) << "the music plays";
  EXPECT_GT(run, menu * 1.1) << "the run's sounds play over it";
}

}  // namespace
}  // namespace tf::test
