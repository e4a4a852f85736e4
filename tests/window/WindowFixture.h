// The game in a real window under Xvfb, for tests that look at its
// screenshots or listen to what reached OpenAL's output (its loopback
// device records it in step with the game, --record-sound). The stb_image implementation lives in window_test.cpp.
#pragma once

#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/Signal.h"

namespace tf::test::window {

namespace fs = std::filesystem;

struct Picture {
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgb;
  explicit Picture(const std::string& path) {
    int n = 0;
    if (unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 3)) {
      rgb.assign(data, data + static_cast<size_t>(w) * h * 3);
      stbi_image_free(data);
    }
  }
  const std::uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * w + x) * 3]; }  // y down
  template <class F>
  int Count(int x0, int y0, int x1, int y1, F f) const {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y) {
      for (int x = std::max(0, x0); x < std::min(w, x1); ++x) n += f(At(x, y)) ? 1 : 0;
    }
    return n;
  }
  // The mean of every channel of every pixel, 0 to 255.
  double Brightness() const {
    double sum = 0;
    for (std::uint8_t v : rgb) sum += v;
    return sum / static_cast<double>(rgb.size());
  }
};

// A pixel test per channel: > v when v > 0, < -v when v < 0, anything when 0.
inline auto Colour(int r, int g, int b) {
  return [r, g, b](const std::uint8_t* p) {
    auto ok = [](int v, int c) { return v == 0 || (v > 0 ? c > v : c < -v); };
    return ok(r, p[0]) && ok(g, p[1]) && ok(b, p[2]);
  };
}

class WindowGame : public ::testing::Test {
 protected:
  WindowGame() {
    dir = fs::temp_directory_path() / ("tilefall-window-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  // TILEFALL_KEEP_WINDOW_FILES=1 keeps the screenshots and recordings to look at.
  ~WindowGame() override {
    if (!std::getenv("TILEFALL_KEEP_WINDOW_FILES")) fs::remove_all(dir);
  }

  // Runs the game in a `width` x `height` window under Xvfb with `script`,
  // `environment` in front of the command and `options` after it.
  int Play(const std::string& script, const std::string& environment, int width = 540, int height = 960,
           const std::string& options = "--seed 3") {
    const char* bin = std::getenv("TILEFALL_BIN");
    if (!bin) bin = TILEFALL_BIN_PATH;
    std::ofstream(dir / "script.txt") << script;
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const std::string cmd = environment + " ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 " + size + "x24' " +
                            std::string(bin) + " " + options + " --size " + size + " --prefs " +
                            (dir / "prefs.json").string() + " --script " + (dir / "script.txt").string() + " > " +
                            (dir / "log.txt").string() + " 2>&1";
    return std::system(cmd.c_str());
  }
  std::string Path(const char* name) const { return (dir / name).string(); }
  std::string Log() const {
    std::ifstream in(dir / "log.txt");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  fs::path dir;
};

// The recorder's .wav files are read by the signal helpers.
using signal::ReadWav;

// Root mean square of the samples from `from` to `to` seconds.
inline double Rms(const std::vector<float>& s, int rate, double from, double to) {
  const auto a = static_cast<size_t>(std::max(0.0, from) * rate),
             b = std::min(s.size(), static_cast<size_t>(to * rate));
  double sum = 0;
  for (size_t i = a; i < b; ++i) sum += static_cast<double>(s[i]) * s[i];
  return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0;
}

}  // namespace tf::test::window
