// The Android Java calls the game's vibration service makes, one method per
// call. The Android build implements it over JNI; other platforms never
// call it (nothing vibrates off Android); tests use a fake.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tf {

class JavaBridge {
 public:
  using EffectHandle = std::int64_t;  // a VibrationEffect object, 0 for none

  virtual ~JavaBridge() = default;
  virtual int GetSdkInt() = 0;                 // android.os.Build$VERSION.SDK_INT
  virtual bool AcquireVibrator() = 0;          // activity.getSystemService("vibrator"); false without an activity
  virtual bool HasVibratorHandle() const = 0;  // a vibrator was acquired
  virtual bool HasVibrator() = 0;              // vibrator.hasVibrator()
  virtual bool HasAmplitudeControl() = 0;      // vibrator.hasAmplitudeControl()
  virtual void Cancel() = 0;                   // vibrator.cancel()
  virtual void VibrateLegacy(std::int64_t milliseconds) = 0;                             // vibrate(long)
  virtual void VibrateLegacy(const std::vector<std::int64_t>& pattern, int repeat) = 0;  // vibrate(long[], int)
  virtual void Vibrate(EffectHandle effect) = 0;                                         // vibrate(VibrationEffect)
  virtual int GetVibrationEffectInt(const std::string& field) = 0;  // static int field of VibrationEffect
  virtual EffectHandle CreateOneShot(std::int64_t milliseconds, int amplitude) = 0;
  virtual EffectHandle CreateWaveform(const std::vector<std::int64_t>& timings, int repeat) = 0;
  virtual EffectHandle CreateWaveform(const std::vector<std::int64_t>& timings, const std::vector<int>& amplitudes,
                                      int repeat) = 0;
  virtual EffectHandle CreatePredefined(int effectId) = 0;
  virtual void Release(EffectHandle effect) = 0;

  static JavaBridge* Current();  // null where there is no Java side
  static void Use(std::shared_ptr<JavaBridge> bridge);
};

}  // namespace tf
