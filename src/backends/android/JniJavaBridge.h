// The JavaBridge of the Android build: each call goes through JNI to the
// platform's own classes (Build$VERSION, the activity's vibrator service,
// VibrationEffect). A Java exception becomes a std::runtime_error naming
// the call, after the local references taken so far are released.
#pragma once

#include <jni.h>

#include "engine/JavaBridge.h"

namespace tf {

class JniJavaBridge : public JavaBridge {
 public:
  // `activity` may be null (no player activity): then there is no vibrator.
  JniJavaBridge(JNIEnv* env, jobject activity);
  ~JniJavaBridge() override;

  int GetSdkInt() override;
  bool AcquireVibrator() override;
  bool HasVibratorHandle() const override { return vibrator_ != nullptr; }
  bool HasVibrator() override;
  bool HasAmplitudeControl() override;
  void Cancel() override;
  void VibrateLegacy(std::int64_t milliseconds) override;
  void VibrateLegacy(const std::vector<std::int64_t>& pattern, int repeat) override;
  void Vibrate(EffectHandle effect) override;
  int GetVibrationEffectInt(const std::string& field) override;
  EffectHandle CreateOneShot(std::int64_t milliseconds, int amplitude) override;
  EffectHandle CreateWaveform(const std::vector<std::int64_t>& timings, int repeat) override;
  EffectHandle CreateWaveform(const std::vector<std::int64_t>& timings, const std::vector<int>& amplitudes,
                              int repeat) override;
  EffectHandle CreatePredefined(int effectId) override;
  void Release(EffectHandle effect) override;

 private:
  void Check(const char* call);
  jmethodID VibratorMethod(const char* name, const char* signature);
  jclass EffectClass();
  EffectHandle KeepEffect(jobject local, const char* call);
  jlongArray LongArray(const std::vector<std::int64_t>& values);

  JNIEnv* env_;
  jobject activity_;
  jobject vibrator_ = nullptr;    // global reference, kept for the application's life
  jclass effectClass_ = nullptr;  // global reference to android.os.VibrationEffect
};

}  // namespace tf
