// Random, the local clock, curves, the animator's data and the canvas scaler.
#include <gmock/gmock.h>

#include "engine/Animator.h"
#include "engine/Application.h"
#include "engine/Curves.h"
#include "engine/LocalClock.h"
#include "engine/Random.h"
#include "engine/ui/CanvasScaler.h"
#include "support/EngineTest.h"

namespace tf::test {
namespace {

TEST(RandomTest, ASeedGivesTheSameNumbersOnEveryPlatform) {
  Random::InitState(42);
  // Pinned values: our own generator and mapping, no standard library.
  const float v = Random::value();
  // The integer is drawn second, so the replay below also checks that the float draw moves the
  // generator on by the same amount.
  const int i = Random::Range(0, 100);
  Random::InitState(42);
  EXPECT_EQ(Random::value(), v);
  EXPECT_EQ(Random::Range(0, 100), i);
  Random::InitState(7);
  EXPECT_NEAR(Random::value(), 0.4193505f, 1e-6);
}

// Integer ranges leave out the upper bound, so Range(-2, 3) gives -2 to 2, while float ranges may
// return it. With 20000 draws over five values, both ends are bound to turn up. An empty integer
// range gives its lower bound.
TEST(RandomTest, RangesStayInBounds) {
  Random::InitState(3);
  bool sawLow = false, sawHigh = false;
  for (int n = 0; n < 20000; ++n) {
    const int i = Random::Range(-2, 3);
    ASSERT_GE(i, -2);
    ASSERT_LT(i, 3);
    sawLow |= i == -2;
    sawHigh |= i == 2;
    const float f = Random::Range(1.5f, 2.5f);
    ASSERT_GE(f, 1.5f);
    ASSERT_LE(f, 2.5f);
    ASSERT_LE(glm::length(Random::insideUnitSphere()), 1.0f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  EXPECT_EQ(Random::Range(5, 5), 5);
}

// The bad texts include a 29 February outside a leap year, month 13, hour 24, a missing T, a
// one-digit month and a trailing Z. Those with a sign or a blank among the digits would get past a
// lenient number parser.
TEST(LocalClockTest, ParsesOnlyRealDatesAndTimes) {
  for (const char* bad : {"2026-02-29T10:00:00", "2026-13-01T00:00:00", "2026-01-01T24:00:00", "2026-01-01 10:00:00",
                          "2026-1-01T10:00:00", "2026-01-01T10:00:00Z", "", "2026-+1-01T10:00:00",
                          "2026-01- 1T10:00:00", "+026-01-01T10:00:00", "2026-01-01T10:00:-1"}) {
    EXPECT_FALSE(LocalClock::Parse(bad)) << bad;
  }
  const auto t = LocalClock::Parse("2028-02-29T23:59:59");
  ASSERT_TRUE(t);
  EXPECT_EQ(LocalClock::Format(*t), "2028-02-29T23:59:59");
}

class ClockWithGameTime : public EngineTest {};

TEST_F(ClockWithGameTime, RunsOnWithGameTime) {
  LocalClock::Set(*LocalClock::Parse("2026-12-31T23:59:59"));
  // Sixty frames are one second, which carries through every field into the new year.
  Frames(60);
  EXPECT_EQ(LocalClock::Format(LocalClock::Now()), "2027-01-01T00:00:00");
  // The clock is set through static calls, so it is handed back for the tests that follow.
  LocalClock::UseSystemTime();
}

TEST(CurvesTest, CurveAndGradientEvaluate) {
  const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
  // At t = 0.25 this is 0.1875 - 0.03125 = 0.15625. Past the last key, as at 2 below, the curve
  // holds its end value.
  EXPECT_FLOAT_EQ(ease.Evaluate(0.25f), 3 * 0.0625f - 2 * 0.015625f);  // 3t^2 - 2t^3
  EXPECT_FLOAT_EQ(ease.Evaluate(2), 1);
  // Colour and alpha have separate key lists; halfway, red has fallen to 0.5 while blue and alpha
  // have risen to it.
  const Gradient g({{Color{1, 0, 0, 1}, 0}, {Color{0, 0, 1, 1}, 1}}, {{1, 0}, {0, 1}});
  const Color mid = g.Evaluate(0.5f);
  EXPECT_FLOAT_EQ(mid.r, 0.5f);
  EXPECT_FLOAT_EQ(mid.b, 0.5f);
  EXPECT_FLOAT_EQ(mid.a, 0.5f);
}

class AnimatorTest : public EngineTest {};

TEST_F(AnimatorTest, TriggersMoveBetweenStatesAndEndedStatesMoveOn) {
  Animator& a = scene().CreateObject("panel").AddComponent<Animator>();
  // In lasts 0.25 s, or 15 frames, and names Shown as the state that follows it, so the 16 frames
  // below see it end.
  a.AddState("Idle", 1, true).AddState("In", 0.25f, false, "Shown").AddState("Shown", 1, true);
  a.AddTransition("Open", "Idle", "In");
  // Setting a trigger moves nothing yet: the next frame makes the transition and uses the trigger
  // up.
  a.SetTrigger("Open");
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  Frames(1);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("In"));
  EXPECT_FALSE(a.IsTriggerSet("Open"));
  Frames(16);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Shown"));
  // Play, unlike a trigger, changes the state at once, with no frame in between.
  a.Play(Animator::StringToHash("In"));
  EXPECT_EQ(a.GetCurrentAnimatorStateInfo(0).shortNameHash, Animator::StringToHash("In"));
}

class CanvasScalerTest : public EngineTest {};

// With a match of 1 the factor is 960 / 1920 = 0.5 at either width. With 0 it is 2160 / 1080 = 2,
// and the height no longer counts.
TEST_F(CanvasScalerTest, MatchingTheHeightFollowsTheHeightOnly) {
  auto& scaler = scene().CreateObject("canvas").AddComponent<CanvasScaler>();
  scaler.uiScaleMode = ScaleMode::ScaleWithScreenSize;
  scaler.referenceResolution = {1080, 1920};
  scaler.matchWidthOrHeight = 1;
  EXPECT_FLOAT_EQ(scaler.ScaleFactor({540, 960}), 0.5f);
  EXPECT_FLOAT_EQ(scaler.ScaleFactor({2000, 960}), 0.5f);
  scaler.matchWidthOrHeight = 0;
  EXPECT_FLOAT_EQ(scaler.ScaleFactor({2160, 960}), 2.0f);
}

// The language decides, not the region or encoding; the C locale counts as English, and a language
// with no match gives Unknown.
TEST(ApplicationTest, DeviceLanguageFromTheLocale) {
  EXPECT_EQ(Application::LanguageFromLocale("pt_BR.UTF-8"), SystemLanguage::Portuguese);
  EXPECT_EQ(Application::LanguageFromLocale("pt_PT"), SystemLanguage::Portuguese);
  EXPECT_EQ(Application::LanguageFromLocale("en_GB.UTF-8"), SystemLanguage::English);
  EXPECT_EQ(Application::LanguageFromLocale("C.UTF-8"), SystemLanguage::English);
  EXPECT_EQ(Application::LanguageFromLocale("de_DE"), SystemLanguage::Unknown);
}

}  // namespace
}  // namespace tf::test
