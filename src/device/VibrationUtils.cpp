/*
 * Turns a request for one pulse or a pattern into calls on the page's vibrator or, on Android, on
 * the JavaBridge. Both Vibrate overloads first run Initialize, which fills the static API level
 * and effect constants, and then give up unless canVibrate and the settings switch both allow the
 * request. The page is asked before the bridge, and on the bridge the API level chooses between
 * legacy calls and effect objects. A pattern clears canVibrate, and Cancel sets it again.
 */
#include "device/VibrationUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "engine/Application.h"
#include "engine/JavaBridge.h"
#include "engine/PageVibrator.h"
#include "foundation/MainAssets.h"

namespace tf {

namespace {
bool ShouldVibrate() {
  return MainAssets::I().gameSettings->shouldVibrate;
}

// The page's vibrator, where the browser runs on a phone that has one.
PageVibrator* OnPage() {
  // Looked up afresh at each call, so a change of platform or of the page's vibrator takes effect
  // with the next request.
  PageVibrator* v = PageVibrator::Current();
  return Application::platform() == RuntimePlatform::WebGLPlayer && v && v->Available() ? v : nullptr;
}

// Hands an effect to the vibrator and releases it, also when vibrate fails.
void VibrateWith(JavaBridge& java, JavaBridge::EffectHandle effect) {
  try {
    java.Vibrate(effect);
  } catch (...) {
    java.Release(effect);
    throw;
  }
  java.Release(effect);
}
}  // namespace

void VibrationUtils::ResetForNewProcess() {
  ApiLevel = 1;
  defaultAmplitude = 255;
  canVibrate = false;
  isInitialized = false;
  PredefinedEffect::EFFECT_CLICK = PredefinedEffect::EFFECT_DOUBLE_CLICK = 0;
  PredefinedEffect::EFFECT_HEAVY_CLICK = PredefinedEffect::EFFECT_TICK = 0;
}

// Counts as done only once it finds a page vibrator, or Android with a bridge. In other cases
// isInitialized stays false and the next request tries again.
void VibrationUtils::Initialize() {
  (void)MainAssets::I().gameSettings;
  if (!isInitialized && OnPage()) {
    canVibrate = true;
    isInitialized = true;
    return;
  }
  JavaBridge* java = JavaBridge::Current();
  if (isInitialized || Application::platform() != RuntimePlatform::Android || !java) return;
  canVibrate = true;
  ApiLevel = java->GetSdkInt();
  if (java->AcquireVibrator()) {
    // Both tests read the ApiLevel stored just above. At level 27, for example, the default
    // amplitude is read but the predefined effect ids keep their 0; from level 29 both are read.
    if (doesSupportVibrationEffect()) {
      defaultAmplitude = std::clamp(java->GetVibrationEffectInt("DEFAULT_AMPLITUDE"), 1, 255);
    }
    if (doesSupportPredefinedEffect()) {
      PredefinedEffect::EFFECT_CLICK = java->GetVibrationEffectInt("EFFECT_CLICK");
      PredefinedEffect::EFFECT_DOUBLE_CLICK = java->GetVibrationEffectInt("EFFECT_DOUBLE_CLICK");
      PredefinedEffect::EFFECT_HEAVY_CLICK = java->GetVibrationEffectInt("EFFECT_HEAVY_CLICK");
      PredefinedEffect::EFFECT_TICK = java->GetVibrationEffectInt("EFFECT_TICK");
    }
  }
  isInitialized = true;
}

void VibrationUtils::Vibrate(std::int64_t milliseconds, int amplitude, bool cancel) {
  Initialize();
  if (!canVibrate || !ShouldVibrate()) return;
  if (cancel) Cancel();
  if (PageVibrator* page = OnPage()) {
    page->Once(milliseconds);
    return;
  }
  JavaBridge& java = *JavaBridge::Current();
  if (!doesSupportVibrationEffect()) {
    java.VibrateLegacy(milliseconds);
    return;
  }
  // Out-of-range values land on the nearest meaning: -7 becomes -1 and so 255, 300 becomes 255,
  // and 0 takes defaultAmplitude. Without amplitude control the result is 255 whatever was asked.
  int a = std::clamp(amplitude, -1, 255);
  if (a == -1) a = 255;
  if (a == 0) a = defaultAmplitude;
  if (!HasAmplitudeControl()) a = 255;
  VibrateWith(java, java.CreateOneShot(milliseconds, a));
}

void VibrationUtils::Vibrate(const std::vector<std::int64_t>& pattern, std::vector<int>* amplitudes, int repeat,
                             bool cancel) {
  Initialize();
  if (!canVibrate || !ShouldVibrate()) return;
  // While this is false both overloads return early, so later requests cannot break into the
  // pattern. With cancel set, the Cancel call below makes it true again wherever there is a
  // vibrator.
  canVibrate = false;
  // Amplitudes that do not pair up with the durations are dropped and the pattern plays with its
  // timings alone; the caller's vector is then left as it was.
  if (amplitudes && amplitudes->size() != pattern.size()) amplitudes = nullptr;
  if (amplitudes) {
    for (int& a : *amplitudes) a = std::clamp(a, 1, 255);
  }
  if (cancel) Cancel();
  if (PageVibrator* page = OnPage()) {
    page->Pattern(pattern, repeat);
    return;
  }
  JavaBridge& java = *JavaBridge::Current();
  if (!doesSupportVibrationEffect()) {
    java.VibrateLegacy(pattern, repeat);
    return;
  }
  const JavaBridge::EffectHandle effect = amplitudes && HasAmplitudeControl()
                                              ? java.CreateWaveform(pattern, *amplitudes, repeat)
                                              : java.CreateWaveform(pattern, repeat);
  VibrateWith(java, effect);
}

void VibrationUtils::Cancel() {
  // Without a vibrator this returns before canVibrate is touched. Past this check and the page
  // branch, HasVibrator has already found the bridge to be non-null.
  if (!HasVibrator()) return;
  canVibrate = true;
  if (PageVibrator* page = OnPage()) {
    page->Cancel();
    return;
  }
  JavaBridge::Current()->Cancel();
}

bool VibrationUtils::HasVibrator() {
  if (OnPage()) return true;
  JavaBridge* java = JavaBridge::Current();
  return java && java->HasVibratorHandle() && java->HasVibrator();
}

bool VibrationUtils::HasAmplitudeControl() {
  if (OnPage()) return false;
  return HasVibrator() && doesSupportVibrationEffect() && JavaBridge::Current()->HasAmplitudeControl();
}

void VibrationUtils::VibrateEffectPredefined(int effectId) {
  JavaBridge& java = *JavaBridge::Current();
  VibrateWith(java, java.CreatePredefined(effectId));
}

// Gives one entry for each comma-separated part, so a bad part becomes 0 instead of shifting the
// off/on order of those after it: "0, 100,x,-5" gives 0, 100, 0, 0. No pattern gives an empty
// vector, while a blank one gives a single 0.
std::vector<std::int64_t> VibrationUtils::ParsePattern(const std::optional<std::string>& pattern) {
  std::vector<std::int64_t> out;
  if (!pattern) return out;
  auto trim = [](const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return std::string();
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
  };
  const std::string text = trim(*pattern);
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    const std::string part = trim(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    char* end = nullptr;
    errno = 0;
    const long v = part.empty() ? 0 : std::strtol(part.c_str(), &end, 10);
    // The whole part has to be a number, so "12ms" fails at the 'm'. errno catches what overflows
    // long, and the INT32 bounds catch what fits only where long is wider.
    const bool ok = !part.empty() && end && *end == '\0' && errno == 0 && v >= INT32_MIN && v <= INT32_MAX;
    out.push_back(ok && v > 0 ? v : 0);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

namespace {
// Tells a missing array, "null", from an empty one, which gives an empty string; 0 and 100 give
// "0, 100".
template <class T>
std::string Join(const std::vector<T>* array) {
  if (!array) return "null";
  std::string s;
  for (size_t i = 0; i < array->size(); ++i) s += (i ? ", " : "") + std::to_string((*array)[i]);
  return s;
}
}  // namespace

std::string VibrationUtils::ArrToStr(const std::vector<std::int64_t>* array) {
  return Join(array);
}
std::string VibrationUtils::ArrToStr(const std::vector<int>* array) {
  return Join(array);
}

}  // namespace tf
