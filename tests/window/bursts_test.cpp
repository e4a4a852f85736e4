// The interface bursts as a player sees them: the jewels that spring up
// when the day's gift is collected, and the stars around the score of a new
// best. Each is looked for in a screenshot taken during the burst and
// compared with one of the same screen after it has faded.
#include <gmock/gmock.h>

#include <iostream>

#include "window/WindowFixture.h"

namespace tf::test::window {
namespace {

class Bursts : public WindowGame {};

TEST_F(Bursts, TheGiftsJewelsAndTheNewBestsStarsAreDrawn) {
  const std::string script =
      "wait 3.5\nclick 270 140\nwait 0.7\n"  // the daily gift
      "click 270 310\nwait 0.25\nscreenshot " +
      Path("gift-burst.png") +
      "\n"  // COLLECT
      "wait 2.5\nscreenshot " +
      Path("gift-after.png") +
      "\n"
      "click 270 100\nwait 0.7\n"  // CLOSE
      "call MenuController.StartGameButton Menu\nwait 0.3\ncall MenuController.StartGameButton HowToPlay\n"
      "autoplay on\nwait 3\nautoplay off\nwait-until Dead 30\n"
      "wait 0.25\nscreenshot " +
      Path("best-burst.png") +
      "\n"
      "wait 2.5\nscreenshot " +
      Path("best-after.png") + "\nquit\n";
  ASSERT_EQ(Play(script, "ALSOFT_DRIVERS=null", 540, 960, "--seed 3 --dt 0.016666667"), 0) << Log();

  const auto diamond = Colour(-150, 170, 200);
  const auto ruby = Colour(180, -90, -140);
  const auto star = Colour(220, 170, -120);
  const Picture giftBurst(Path("gift-burst.png")), giftAfter(Path("gift-after.png"));
  ASSERT_EQ(giftBurst.w, 540);
  // Over the prize and around it, where the jewels spring up.
  const int diamondsDuring = giftBurst.Count(0, 0, 540, 700, diamond),
            diamondsAfter = giftAfter.Count(0, 0, 540, 700, diamond);
  const int rubiesDuring = giftBurst.Count(0, 0, 540, 700, ruby), rubiesAfter = giftAfter.Count(0, 0, 540, 700, ruby);
  EXPECT_GT(diamondsDuring - diamondsAfter, 2000)
      << diamondsDuring << " diamond pixels during, " << diamondsAfter << " after";
  EXPECT_GT(rubiesDuring - rubiesAfter, 1200) << rubiesDuring << " ruby pixels during, " << rubiesAfter << " after";

  const Picture bestBurst(Path("best-burst.png")), bestAfter(Path("best-after.png"));
  // The score card and around it.
  const int starsDuring = bestBurst.Count(0, 0, 540, 560, star), starsAfter = bestAfter.Count(0, 0, 540, 560, star);
  std::cout << "diamond pixels " << diamondsDuring << " during the gift's burst, " << diamondsAfter << " after; ruby "
            << rubiesDuring << ", " << rubiesAfter << "; star pixels " << starsDuring << " during the new best's, "
            << starsAfter << " after\n";
  EXPECT_GT(starsDuring - starsAfter, 2500) << starsDuring << " star pixels during, " << starsAfter << " after";
}

}  // namespace
}  // namespace tf::test::window
