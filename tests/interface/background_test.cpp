// Background themes: the gradient blend and the one-second theme change.
#include <gmock/gmock.h>

#include "content/Palette.h"
#include "foundation/GameEvents.h"
#include "interface/BackgroundController.h"
#include "interface/GradientUtils.h"
#include "support/GameTest.h"

namespace tf::test {
namespace {

const Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 0.5f}, kGreen{0, 1, 0, 1};

TEST(GradientUtilsTest, SamplesBothAtTheUnionOfTheirKeyTimes) {
  const Gradient a({{kRed, 0}, {kGreen, 1}}, {{1, 0}, {1, 1}});
  const Gradient b({{kBlue, 0}, {kBlue, 1}}, {{0.5f, 0}, {0.5f, 1}});
  const Gradient ends = GradientUtils::Lerp(a, b, 0.5f);
  EXPECT_EQ(ends.colorKeys().size(), 2u);  // 0 and 1 are in both: once each
  EXPECT_EQ(ends.alphaKeys().size(), 2u);

  const Gradient c({{kRed, 0}, {kGreen, 0.25f}, {kGreen, 1}}, {{1, 0}, {1, 1}});
  const Gradient merged = GradientUtils::Lerp(c, b, 0.5f);
  EXPECT_EQ(merged.colorKeys().size(), 3u);
  EXPECT_EQ(merged.alphaKeys().size(), 3u);  // the colour-only time 0.25 gets an alpha key too
  // Halfway between alpha 1 of c and 0.5 of b is 0.75.
  EXPECT_FLOAT_EQ(merged.Evaluate(0.25f).a, 0.75f);
  // This variant makes no colour key for the time 0.25, which only c's colours have, so the keys
  // at 0 and 1 are all that is left.
  EXPECT_EQ(GradientUtils::LerpNoColor(c, b, 0.5f).colorKeys().size(), 2u);

  struct Case {
    float t;
    Color at0;
  };
  // The factor is held between 0 and 1: -3 gives the first gradient and 7 the second. The colours
  // can be compared whole because kBlue's alpha of 0.5 is also that of b's alpha keys.
  for (const Case& k : {Case{0, kRed}, Case{1, kBlue}, Case{-3, kRed}, Case{7, kBlue}}) {
    const Color got = GradientUtils::Lerp(a, b, k.t).Evaluate(0);
    EXPECT_EQ(got, k.at0) << "t " << k.t;
  }
}

class Background : public GameTest {};

TEST_F(Background, AThemeChangeBlendsForOneSecondAndTheCanvasJoinsTheCamera) {
  Seconds(1.2);
  auto& bg = Find<BackgroundController>("BackgroundController");
  EXPECT_NE(bg.cachedCamera(), nullptr);
  // The same index as the event is given below, so this is the gradient the blend should arrive
  // at.
  const Gradient target = content::BackgroundThemes()[2];
  GameEvents::ChangeThemeEvent.Invoke(2);
  // Stops just short of the end, where the blue is within 0.02 of the target but the colour is not
  // yet equal. Two frames more and the routine must be over.
  Frames(59);
  const Color almost = bg.gradientEffect->gradient.Evaluate(1);
  EXPECT_NEAR(almost.b, target.Evaluate(1).b, 0.02);
  EXPECT_NE(almost, target.Evaluate(1));  // the last factor applied stays below 1
  Frames(2);
  EXPECT_EQ(bg.RunningRoutineCount(), 0);
}

}  // namespace
}  // namespace tf::test
