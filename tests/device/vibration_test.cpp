// Vibration against a fake Java side: API levels, amplitude control, the
// hold of a pattern, and the switch; and against a fake browser vibrator.
#include <gmock/gmock.h>

#include "device/VibrationUtils.h"
#include "engine/Application.h"
#include "engine/JavaBridge.h"
#include "engine/PageVibrator.h"
#include "foundation/MainAssets.h"
#include "support/CaseNames.h"
#include "support/EngineTest.h"

namespace tf::test {
namespace {

using ::testing::ElementsAre;

// Logs every Java call as a line of text.
class FakeJava : public JavaBridge {
 public:
  FakeJava(int sdk, bool amplitudeControl) : sdk_(sdk), amplitude_(amplitudeControl) {}
  std::vector<std::string> calls;

  int GetSdkInt() override { return sdk_; }
  // Assigns and returns in one step, so the call succeeds every time and HasVibratorHandle() turns
  // true from then on.
  bool AcquireVibrator() override { return acquired_ = true; }
  bool HasVibratorHandle() const override { return acquired_; }
  bool HasVibrator() override { return true; }
  bool HasAmplitudeControl() override { return amplitude_; }
  void Cancel() override { calls.push_back("cancel"); }
  void VibrateLegacy(std::int64_t ms) override { calls.push_back("vibrate(" + std::to_string(ms) + ")"); }
  void VibrateLegacy(const std::vector<std::int64_t>& p, int repeat) override {
    calls.push_back("vibrate(pattern " + std::to_string(p.size()) + ", " + std::to_string(repeat) + ")");
  }
  void Vibrate(EffectHandle e) override { calls.push_back("vibrate(effect " + std::to_string(e) + ")"); }
  // "DEFAULT_AMPLITUDE" reads as -1 and every other field as 7, so a test that finds 7 in a
  // predefined effect knows the value came through this call.
  int GetVibrationEffectInt(const std::string& field) override { return field == "DEFAULT_AMPLITUDE" ? -1 : 7; }
  EffectHandle CreateOneShot(std::int64_t ms, int amp) override {
    calls.push_back("createOneShot(" + std::to_string(ms) + ", " + std::to_string(amp) + ")");
    // Each way of creating an effect returns its own fixed handle (1, 2 or 3), so a later
    // "vibrate(effect 3)" in the log tells which creation call made the effect being played.
    return 1;
  }
  EffectHandle CreateWaveform(const std::vector<std::int64_t>& t, int repeat) override {
    calls.push_back("createWaveform(" + std::to_string(t.size()) + ", " + std::to_string(repeat) + ")");
    return 2;
  }
  EffectHandle CreateWaveform(const std::vector<std::int64_t>& t, const std::vector<int>& a, int repeat) override {
    calls.push_back("createWaveform(" + std::to_string(t.size()) + ", amplitudes " + std::to_string(a.size()) + ", " +
                    std::to_string(repeat) + ")");
    return 3;
  }
  // Leaves no line in the log; the handle itself carries the id, 107 for id 7.
  EffectHandle CreatePredefined(int id) override { return 100 + id; }
  void Release(EffectHandle e) override { calls.push_back("release(" + std::to_string(e) + ")"); }

 private:
  int sdk_;
  bool amplitude_;
  bool acquired_ = false;
};

// The bridge and the platform are global state, so the destructor puts both back; otherwise the
// next test would start on this one's fake device.
class Vibration : public EngineTest {
 protected:
  Vibration() { RegisterResources(); }
  ~Vibration() override {
    JavaBridge::Use(nullptr);
    Application::SetPlatform(RuntimePlatform::LinuxPlayer);
  }
  // The local shared_ptr ends with this function, so the returned reference relies on JavaBridge
  // keeping the fake: don't use it after another JavaBridge::Use.
  FakeJava& OnAndroid(int sdk, bool amplitudeControl) {
    Application::SetPlatform(RuntimePlatform::Android);
    auto java = std::make_shared<FakeJava>(sdk, amplitudeControl);
    JavaBridge::Use(java);
    return *java;
  }
};

// One device, the amplitude asked for, and the complete log expected from it, in order.
struct OneShotCase {
  int sdk;
  bool amplitudeControl;
  int amplitude;
  std::vector<std::string> calls;
};

class OneShot : public Vibration, public ::testing::WithParamInterface<OneShotCase> {};

TEST_P(OneShot, PicksTheCallOfTheApiLevel) {
  const OneShotCase& c = GetParam();
  FakeJava& java = OnAndroid(c.sdk, c.amplitudeControl);
  VibrationUtils::Vibrate(40, c.amplitude, false);
  EXPECT_EQ(java.calls, c.calls);
}

// Below API 26 the length goes straight to the legacy call and the amplitude is dropped. From 26
// on an effect is created, played and released. Its amplitude is clamped to 1..255 (0 becomes 1,
// 300 becomes 255, 90 stays), -1 gives 255, and without amplitude control even 0 gives 255.
INSTANTIATE_TEST_SUITE_P(
    Levels, OneShot,
    ::testing::Values(OneShotCase{25, true, -1, {"vibrate(40)"}},
                      OneShotCase{26, true, -1, {"createOneShot(40, 255)", "vibrate(effect 1)", "release(1)"}},
                      OneShotCase{26, true, 0, {"createOneShot(40, 1)", "vibrate(effect 1)", "release(1)"}},
                      OneShotCase{28, true, 300, {"createOneShot(40, 255)", "vibrate(effect 1)", "release(1)"}},
                      OneShotCase{28, false, 0, {"createOneShot(40, 255)", "vibrate(effect 1)", "release(1)"}},
                      OneShotCase{29, true, 90, {"createOneShot(40, 90)", "vibrate(effect 1)", "release(1)"}}),
    CaseNumbers());

TEST_F(Vibration, APatternHoldsTheVibratorUntilCancel) {
  FakeJava& java = OnAndroid(29, true);
  // One amplitude for each of the five timings, as Android's createWaveform demands arrays of
  // equal length.
  std::vector<int> amplitudes{0, 300, 5, 9, 1000};
  VibrationUtils::Vibrate({0, 250, 100, 500, 200}, &amplitudes, 0, false);
  EXPECT_THAT(amplitudes, ElementsAre(1, 255, 5, 9, 255));  // clamped in the caller's own array
  VibrationUtils::Vibrate(40, -1, false);                   // a landing during hardcore mode
  VibrationUtils::Vibrate({0, 100}, nullptr, -1, false);
  // Still only the first pattern's three calls: while it holds, neither the one-shot nor a second
  // pattern reaches Java.
  EXPECT_THAT(java.calls, ElementsAre("createWaveform(5, amplitudes 5, 0)", "vibrate(effect 3)", "release(3)"));
  VibrationUtils::Cancel();
  VibrationUtils::Vibrate(40, -1, false);
  // Three calls from the pattern, one cancel, then three for the one-shot that the cancel let
  // through again.
  EXPECT_EQ(java.calls.size(), 7u);
  EXPECT_EQ(java.calls[3], "cancel");
  EXPECT_EQ(java.calls[4], "createOneShot(40, 255)");
  EXPECT_EQ(VibrationUtils::PredefinedEffect::EFFECT_CLICK, 7);
}

// API 21 has no effect objects, so the timings and the repeat index go to the legacy overload and
// there is no handle to release.
TEST_F(Vibration, OldDevicesGetTheLegacyPattern) {
  FakeJava& java = OnAndroid(21, false);
  VibrationUtils::Vibrate({0, 250, 100}, nullptr, 0, false);
  EXPECT_THAT(java.calls, ElementsAre("vibrate(pattern 3, 0)"));
}

TEST_F(Vibration, TheSwitchAndOtherPlatformsSilenceEverything) {
  FakeJava& java = OnAndroid(29, true);
  MainAssets::I().gameSettings->shouldVibrate = false;
  VibrationUtils::Vibrate(40, -1, false);
  VibrationUtils::Vibrate({0, 250}, nullptr, 0, false);
  EXPECT_TRUE(java.calls.empty());
  // Back on, so that the silence below can only come from the platform. The Java fake stays
  // installed, and its empty log shows that a browser build doesn't call it.
  MainAssets::I().gameSettings->shouldVibrate = true;
  Application::SetPlatform(RuntimePlatform::WebGLPlayer);
  VibrationUtils::ResetForNewProcess();
  VibrationUtils::Vibrate(40, -1, false);
  EXPECT_TRUE(java.calls.empty());
}

// Logs every call to the page's vibrator.
class FakePage : public PageVibrator {
 public:
  explicit FakePage(bool available) : available_(available) {}
  std::vector<std::string> calls;
  bool Available() override { return available_; }
  void Once(std::int64_t ms) override { calls.push_back("once(" + std::to_string(ms) + ")"); }
  void Pattern(const std::vector<std::int64_t>& p, int repeat) override {
    // Written with the production formatter, so the expected text below also depends on ArrToStr.
    calls.push_back("pattern(" + VibrationUtils::ArrToStr(&p) + "; " + std::to_string(repeat) + ")");
  }
  void Cancel() override { calls.push_back("cancel"); }

 private:
  bool available_;
};

// In the browser the same requests reach navigator.vibrate: a landing's
// length, the hardcore pattern held until cancelled, nothing with the
// switch off, and nothing at all where the page has no vibrator.
TEST_F(Vibration, ThePageVibratesWhereThePhoneCan) {
  Application::SetPlatform(RuntimePlatform::WebGLPlayer);
  auto page = std::make_shared<FakePage>(true);
  PageVibrator::Use(page);
  VibrationUtils::ResetForNewProcess();
  EXPECT_TRUE(VibrationUtils::HasVibrator());
  EXPECT_FALSE(VibrationUtils::HasAmplitudeControl());
  VibrationUtils::Vibrate(30, -1, false);
  VibrationUtils::Vibrate({0, 250, 100, 500, 200}, nullptr, 0, false);
  VibrationUtils::Vibrate(30, -1, false);  // held by the pattern
  VibrationUtils::Cancel();
  VibrationUtils::Vibrate(30, -1, true);
  // The one-shot during the pattern leaves no entry. The first "cancel" is the explicit call; the
  // second comes from the last Vibrate, whose third argument is true and cancels before it plays.
  EXPECT_THAT(page->calls,
              ElementsAre("once(30)", "pattern(0, 250, 100, 500, 200; 0)", "cancel", "cancel", "once(30)"));
  page->calls.clear();
  MainAssets::I().gameSettings->shouldVibrate = false;
  VibrationUtils::Vibrate(30, -1, false);
  EXPECT_TRUE(page->calls.empty());
  // Restored so that the silence of the next page is due to its missing vibrator, not to the
  // switch.
  MainAssets::I().gameSettings->shouldVibrate = true;

  auto none = std::make_shared<FakePage>(false);
  PageVibrator::Use(none);
  VibrationUtils::ResetForNewProcess();
  EXPECT_FALSE(VibrationUtils::HasVibrator());
  VibrationUtils::Vibrate(30, -1, false);
  VibrationUtils::Cancel();
  // Cancel is held back too, not just Vibrate.
  EXPECT_TRUE(none->calls.empty());
  // The fixture's destructor doesn't reset the page vibrator, so the test does it itself.
  PageVibrator::Use(nullptr);
}

TEST(VibrationPattern, ParsesTextAsWellAsItCan) {
  // Each piece between commas gives one entry: " 100" is trimmed to 100, -5 is raised to 0, and
  // "x" and the blank after the last comma, not being numbers, count as 0.
  EXPECT_THAT(VibrationUtils::ParsePattern(std::string(" 100, -5, x, ")), ElementsAre(100, 0, 0, 0));
  EXPECT_THAT(VibrationUtils::ParsePattern(std::string("")), ElementsAre(0));
  // No text at all gives no entries, not a single 0.
  EXPECT_TRUE(VibrationUtils::ParsePattern(std::nullopt).empty());
  const std::vector<int> a{1, 2};
  EXPECT_EQ(VibrationUtils::ArrToStr(&a), "1, 2");
  // The cast names the element type, which a bare nullptr can't do; ArrToStr is also called with
  // 64-bit timings above.
  EXPECT_EQ(VibrationUtils::ArrToStr(static_cast<const std::vector<int>*>(nullptr)), "null");
}

}  // namespace
}  // namespace tf::test
