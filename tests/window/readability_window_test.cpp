// The score and the jewel counters read over whatever is behind them: in a
// run of a minute in a real window under Xvfb, through the background's
// themes (the pale day and the dark night among them) and the path's
// colours, every screenshot's score and counters stand out from the pixels
// around their letters by a contrast ratio of at least 4.5 : 1 (the
// relative luminance ratio of sRGB).
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "window/WindowFixture.h"

namespace tf::test::window {
namespace {

double Linear(std::uint8_t v) {
  const double c = v / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double Luminance(const std::uint8_t* p) {
  return 0.2126 * Linear(p[0]) + 0.7152 * Linear(p[1]) + 0.0722 * Linear(p[2]);
}
double Contrast(double a, double b) {
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

struct Region {
  const char* name;
  int x0, y0, x1, y1;  // pixels, y down, in a 540 x 960 window
};

// How one label reads in one screenshot: its letters are the white pixels
// of the region; what they are read against is every pixel three pixels
// out from them (past the letters' soft edge), and the backdrop is what
// lies farther out still. A "+1" passing in front of the score covers a
// part of that ring: it is not what the letters stand on, so a tenth of
// the ring may read worse.
struct Reading {
  int letters = 0;
  double worst = 0;     // the contrast that nine in ten of the pixels around the letters reach
  double backdrop = 0;  // the backdrop's median luminance
};

Reading Read(const Picture& p, const Region& r) {
  const int w = r.x1 - r.x0, h = r.y1 - r.y0;
  std::vector<int> distance(static_cast<size_t>(w * h), 99);  // to the nearest letter pixel, in steps of 8 neighbours
  std::vector<double> letters;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::uint8_t* c = p.At(r.x0 + x, r.y0 + y);
      if (c[0] >= 230 && c[1] >= 230 && c[2] >= 230) {
        distance[static_cast<size_t>(y * w + x)] = 0;
        letters.push_back(Luminance(c));
      }
    }
  }
  for (int pass = 1; pass <= 8; ++pass) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        int& d = distance[static_cast<size_t>(y * w + x)];
        for (int dy = -1; dy <= 1 && d > pass; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx >= 0 && ny >= 0 && nx < w && ny < h && distance[static_cast<size_t>(ny * w + nx)] == pass - 1)
              d = pass;
          }
        }
      }
    }
  }
  Reading out;
  out.letters = static_cast<int>(letters.size());
  if (letters.empty()) return out;
  double fill = 0;
  for (double l : letters) fill += l;
  fill /= static_cast<double>(letters.size());
  std::vector<double> around, backdrop;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int d = distance[static_cast<size_t>(y * w + x)];
      const double l = Luminance(p.At(r.x0 + x, r.y0 + y));
      if (d == 3) around.push_back(Contrast(fill, l));
      if (d > 8) backdrop.push_back(l);
    }
  }
  std::sort(around.begin(), around.end());
  out.worst = around.empty() ? 0 : around[around.size() / 10];
  if (!backdrop.empty()) {
    std::nth_element(backdrop.begin(), backdrop.begin() + static_cast<long>(backdrop.size() / 2), backdrop.end());
    out.backdrop = backdrop[backdrop.size() / 2];
  }
  return out;
}

class Readability : public WindowGame {};

TEST_F(Readability, TheScoreAndTheCountersStandOutOverEveryThemeAndTile) {
  constexpr int kShots = 10;
  std::string script =
      "wait 3.5\ncall MenuController.StartGameButton Menu\nwait 0.3\ncall MenuController.StartGameButton HowToPlay\n"
      "autoplay on\n";
  for (int i = 0; i < kShots; ++i)
    script += "wait 4.3\nscreenshot " + Path(("shot" + std::to_string(i) + ".png").c_str()) + "\n";
  script += "quit\n";
  // A seed whose run meets both the palest theme and the darkest within its fifty seconds.
  ASSERT_EQ(Play(script, "ALSOFT_DRIVERS=null", 540, 960, "--seed 12"), 0) << Log();

  // The score in the top left corner, the gem counts one above the other in the top right one.
  const Region labels[] = {{"score", 15, 48, 175, 123}, {"diamonds", 421, 28, 499, 74}, {"rubies", 421, 78, 499, 124}};
  double palest = 0, darkest = 1;
  for (int i = 0; i < kShots; ++i) {
    const Picture shot(Path(("shot" + std::to_string(i) + ".png").c_str()));
    ASSERT_EQ(shot.w, 540);
    for (const Region& r : labels) {
      SCOPED_TRACE(std::string(r.name) + " in screenshot " + std::to_string(i));
      const Reading reading = Read(shot, r);
      ASSERT_GT(reading.letters, r.name[0] == 's' ? 150 : 15) << "no white letters found";
      EXPECT_GE(reading.worst, 4.5) << "backdrop luminance " << reading.backdrop;
      if (r.name[0] == 's') {
        palest = std::max(palest, reading.backdrop);
        darkest = std::min(darkest, reading.backdrop);
        std::cout << "screenshot " << i << ": the score's backdrop " << reading.backdrop << ", contrast at least "
                  << reading.worst << "\n";
      }
    }
  }
  // The run went through a pale theme and a dark one.
  EXPECT_GT(palest, 0.3);
  EXPECT_LT(darkest, 0.08);
}

}  // namespace
}  // namespace tf::test::window
