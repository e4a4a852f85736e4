// The screens in a real window, looked at by regions as a person would: the
// prices' currency pictures in the store and in its questions, a question
// window that hides what is behind it, each switch's ON or OFF, the menu's
// gift badge, and the veil over a paused game. Places are in pixels of a
// 540 x 960 window, y down as in the pictures.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "window/WindowFixture.h"

namespace tf::test::window {
namespace {

class ScreensInWindow : public WindowGame {};

const auto kDiamond = Colour(-150, 170, 200);
const auto kRuby = Colour(180, -70, -110);
const auto kGold = Colour(230, 200, 120);    // the captions' pale gold
const auto kAmber = Colour(230, 180, -120);  // the question's price
const auto kWhite = Colour(225, 225, 225);

double Brightness(const Picture& p) {
  double sum = 0;
  for (std::uint8_t v : p.rgb) sum += v;
  return sum / static_cast<double>(p.rgb.size());
}
double MeanDifference(const Picture& a, const Picture& b) {
  double sum = 0;
  for (size_t i = 0; i < a.rgb.size() && i < b.rgb.size(); ++i) sum += std::abs(a.rgb[i] - b.rgb[i]);
  return sum / static_cast<double>(a.rgb.size());
}
// The width in pixels from the leftmost to the rightmost pixel in the box that passes `f`.
template <class F>
int Span(const Picture& p, int x0, int y0, int x1, int y1, F f) {
  int left = x1, right = x0 - 1;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (f(p.At(x, y))) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  return right >= left ? right - left + 1 : 0;
}
// How many pixels of the box differ from its first one by more than a few levels.
int Uneven(const Picture& p, int x0, int y0, int x1, int y1) {
  const std::uint8_t* first = p.At(x0, y0);
  const int r = first[0], g = first[1], b = first[2];
  return p.Count(x0, y0, x1, y1, [r, g, b](const std::uint8_t* q) {
    return std::abs(q[0] - r) > 3 || std::abs(q[1] - g) > 3 || std::abs(q[2] - b) > 3;
  });
}

TEST_F(ScreensInWindow, PricesShowTheirCurrencyAndQuestionsHideWhatIsBehind) {
  std::ofstream(dir / "prefs.json")
      << R"({"GameData":"{\"skinIndex\":0,\"maxScore\":57,\"lifeAmount\":0,\"jewelsAmount\":[120,40]}","GameDataInitialized":1})";
  const std::string script =
      "wait 3.5\nclick 270 78\nwait 0.7\nclick 470 610\nwait 0.6\nscreenshot " + Path("skin.png") +
      "\nwait 0.1\nclick 270 350\nwait 0.6\nscreenshot " + Path("skin-question.png") +
      "\nwait 0.1\nclick 360 450\nwait 0.6\nclick 370 240\nwait 0.6\nscreenshot " + Path("life.png") +
      "\nwait 0.1\nclick 270 350\nwait 0.6\nscreenshot " + Path("life-question.png") + "\nquit\n";
  ASSERT_EQ(Play(script, "ALSOFT_DRIVERS=null"), 0) << Log();

  // The buy button's price: its currency's picture just left of the number.
  const Picture skin(Path("skin.png")), life(Path("life.png"));
  ASSERT_EQ(skin.w, 540);
  EXPECT_GT(skin.Count(305, 590, 350, 630, kDiamond), 120) << "a diamond beside a skin's price";
  EXPECT_GT(life.Count(305, 590, 350, 630, kRuby), 120) << "a ruby beside the life's price";
  EXPECT_LT(life.Count(305, 590, 350, 630, kDiamond), 20);

  // The question: its price in the currency, over a window of one solid
  // colour where no text is, though the carousel's arrow and picture are
  // behind it.
  const Picture skinAsk(Path("skin-question.png")), lifeAsk(Path("life-question.png"));
  EXPECT_GT(skinAsk.Count(220, 400, 262, 450, kDiamond), 250) << "the question's price in diamonds";
  EXPECT_GT(lifeAsk.Count(220, 400, 262, 450, kRuby), 250) << "the question's price in rubies";
  EXPECT_GT(skinAsk.Count(265, 405, 330, 445, kAmber), 150) << "the price's number";
  EXPECT_EQ(Uneven(skinAsk, 40, 300, 125, 440), 0) << "the window is solid over the arrow behind it";
  EXPECT_EQ(Uneven(lifeAsk, 40, 300, 125, 440), 0);
  // Two lines of large text.
  EXPECT_GT(skinAsk.Count(100, 312, 440, 348, kWhite), 900) << "the question's first line";
  EXPECT_GT(skinAsk.Count(100, 352, 440, 388, kWhite), 900) << "its second line";
}

TEST_F(ScreensInWindow, SwitchesSayOnOrOffAndTheMenuMarksAWaitingGift) {
  const std::string script = "wait 3.5\nscreenshot " + Path("menu.png") +
                             "\nwait 0.1\nclick 110 78\nwait 0.7\nscreenshot " + Path("settings.png") +
                             "\nwait 0.1\nclick 420 670\nwait 0.3\nscreenshot " + Path("toggled.png") +
                             "\nwait 0.1\nclick 270 100\nwait 0.7\nclick 270 140\nwait 0.7\nclick 270 310\nwait 0.3\n"
                             "click 270 100\nwait 3\nscreenshot " +
                             Path("collected.png") + "\nquit\n";
  ASSERT_EQ(Play(script, "ALSOFT_DRIVERS=null"), 0) << Log();

  // The captions sit between the names and the switches, one row each; OFF
  // is a wider word than ON.
  const Picture settings(Path("settings.png")), toggled(Path("toggled.png"));
  auto caption = [](const Picture& p, int row) {
    const int y = 290 + 90 * row;
    return Span(p, 280, y - 18, 370, y + 18, kGold);
  };
  for (int row = 0; row < 3; ++row) EXPECT_GT(caption(settings, row), 18) << "a caption on row " << row;
  EXPECT_NEAR(caption(settings, 0), caption(settings, 1), 2) << "the same word, ON, on every row";
  EXPECT_GT(caption(toggled, 0), caption(settings, 0) + 5) << "the switched-off row says OFF";
  EXPECT_NEAR(caption(toggled, 1), caption(settings, 1), 2) << "the other rows still say ON";
  std::cout << "caption widths ON " << caption(settings, 0) << ", OFF " << caption(toggled, 0) << " pixels\n";

  // The red badge at the end of the daily gift's button, gone once collected.
  const Picture menu(Path("menu.png")), collected(Path("collected.png"));
  const auto red = Colour(200, -90, -100);
  EXPECT_GT(menu.Count(400, 790, 440, 825, red), 400) << "a gift waits";
  EXPECT_LT(collected.Count(400, 790, 440, 825, red), 20) << "collected";
  // The best score and the gem counts along the top.
  EXPECT_GT(menu.Count(20, 40, 200, 120, kWhite), 300) << "the best score";
  EXPECT_GT(menu.Count(300, 20, 520, 60, kWhite), 80) << "the diamonds";
}

TEST_F(ScreensInWindow, APausedGameIsVeiledUntilItResumes) {
  const std::string script = "wait 3.5\nscreenshot " + Path("before.png") + "\nwait 0.1\npause\nwait 0.2\nscreenshot " +
                             Path("paused.png") + "\nwait 0.1\nresume\nwait 0.2\nscreenshot " + Path("resumed.png") +
                             "\nquit\n";
  ASSERT_EQ(Play(script, "ALSOFT_DRIVERS=null"), 0) << Log();
  const Picture before(Path("before.png")), paused(Path("paused.png")), resumed(Path("resumed.png"));
  ASSERT_EQ(paused.w, 540);
  std::cout << "brightness " << Brightness(before) << " before the pause, " << Brightness(paused) << " paused, "
            << Brightness(resumed) << " resumed\n";
  EXPECT_LT(Brightness(paused), Brightness(before) - 40) << "the veil shades the whole game";
  EXPECT_GT(paused.Count(130, 400, 410, 470, kWhite), 1500) << "PAUSED";
  EXPECT_GT(paused.Count(120, 495, 420, 530, kGold), 600) << "click to go on";
  EXPECT_LT(MeanDifference(resumed, before), 2) << "the veil is gone again";
}

}  // namespace
}  // namespace tf::test::window
