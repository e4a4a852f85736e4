// The game's vibration service: drives the Android vibrator through the
// JavaBridge, with the calls of the device's API level, and in the browser
// the page's vibrator (navigator.vibrate) where the phone has one. Every
// request obeys the vibration switch; elsewhere nothing vibrates. A pattern
// holds the vibrator until Cancel.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tf {

class VibrationUtils {
 public:
  static constexpr const char* VIBRATE = "vibrate";
  static constexpr const char* WAVE_FORM = "createWaveform";

  struct PredefinedEffect {
    static inline int EFFECT_CLICK = 0;
    static inline int EFFECT_DOUBLE_CLICK = 0;
    static inline int EFFECT_HEAVY_CLICK = 0;
    static inline int EFFECT_TICK = 0;
  };

  // amplitude: -1 full strength, 0 the platform default, else 1..255.
  static void Vibrate(std::int64_t milliseconds, int amplitude, bool cancel);
  // Off/on durations starting with off; repeat from that index, -1 none.
  // Amplitudes of the pattern's length are clamped to [1, 255] in place.
  static void Vibrate(const std::vector<std::int64_t>& pattern, std::vector<int>* amplitudes, int repeat, bool cancel);
  static void Cancel();
  static bool HasVibrator();
  static bool HasAmplitudeControl();
  static int GetApiLevel() { return ApiLevel; }
  static int GetDefaultAmplitude() { return defaultAmplitude; }
  static std::vector<std::int64_t> ParsePattern(const std::optional<std::string>& pattern);
  static std::string ArrToStr(const std::vector<std::int64_t>* array);
  static std::string ArrToStr(const std::vector<int>* array);

  // Back to the state of a fresh process (tests).
  static void ResetForNewProcess();

 private:
  static void Initialize();
  static bool doesSupportVibrationEffect() { return ApiLevel > 25; }
  static bool doesSupportPredefinedEffect() { return ApiLevel > 28; }
  static void VibrateEffectPredefined(int effectId);

  static inline int ApiLevel = 1;
  static inline int defaultAmplitude = 255;
  static inline bool canVibrate = false;
  static inline bool isInitialized = false;
};

}  // namespace tf
