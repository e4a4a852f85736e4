/*
 * Drives the phone's vibrator by looking up Java methods by name and signature and calling them
 * through JNI. AcquireVibrator has to succeed before the calls that vibrate, cancel or ask for
 * amplitude control, since they use the stored vibrator without testing it. Effects are built by
 * the Create methods, which hand out global references as handles; the caller passes them to
 * Vibrate and gives each back with Release. A JNIEnv belongs to one thread, so the whole object
 * must be used and destroyed on the thread it was made for.
 */
#include "backends/android/JniJavaBridge.h"

#include <stdexcept>
#include <string>

namespace tf {

namespace {
constexpr const char* kEffect = "android/os/VibrationEffect";
// The same class as a type descriptor, the form that method signatures need; FindClass takes the
// plain slashed name above.
constexpr const char* kEffectSig = "Landroid/os/VibrationEffect;";
}  // namespace

JniJavaBridge::JniJavaBridge(JNIEnv* env, jobject activity) : env_(env), activity_(activity) {}

// Frees only the two references held here; effect handles still out remain the caller's to
// release.
JniJavaBridge::~JniJavaBridge() {
  if (vibrator_) env_->DeleteGlobalRef(vibrator_);
  if (effectClass_) env_->DeleteGlobalRef(effectClass_);
}

// To be called after each JNI call that can throw: most JNI functions may not be called while a
// Java exception is pending. The exception is cleared first, so the bridge can be used again after
// the C++ one is caught.
void JniJavaBridge::Check(const char* call) {
  if (env_->ExceptionCheck()) {
    env_->ExceptionClear();
    throw std::runtime_error(std::string("Java call failed: ") + call);
  }
}

int JniJavaBridge::GetSdkInt() {
  jclass version = env_->FindClass("android/os/Build$VERSION");
  Check("Build$VERSION");
  const jfieldID field = env_->GetStaticFieldID(version, "SDK_INT", "I");
  // Check throws on a pending exception, so the local reference goes first; DeleteLocalRef is
  // among the few calls allowed in that state.
  if (env_->ExceptionCheck()) env_->DeleteLocalRef(version);
  Check("Build$VERSION.SDK_INT");
  const jint sdk = env_->GetStaticIntField(version, field);
  env_->DeleteLocalRef(version);
  Check("Build$VERSION.SDK_INT");
  return sdk;
}

bool JniJavaBridge::AcquireVibrator() {
  if (!activity_) return false;
  jclass activityClass = env_->GetObjectClass(activity_);
  const jmethodID getService =
      env_->GetMethodID(activityClass, "getSystemService", "(Ljava/lang/String;)Ljava/lang/Object;");
  // Deleted before Check, which may throw and skip what follows. The method ID stays valid without
  // this reference, as the activity keeps its class loaded.
  env_->DeleteLocalRef(activityClass);
  Check("getSystemService");
  jstring name = env_->NewStringUTF("vibrator");
  jobject vibrator = env_->CallObjectMethod(activity_, getService, name);
  env_->DeleteLocalRef(name);
  Check("getSystemService(\"vibrator\")");
  if (!vibrator) return false;
  // A local reference ends with the native call that made it, so a global one is needed to keep
  // the service between calls.
  vibrator_ = env_->NewGlobalRef(vibrator);
  env_->DeleteLocalRef(vibrator);
  return true;
}

// Looks the method up on the vibrator's own class at each call. A name or signature the platform
// lacks ends in the exception from Check, before a null ID can be used.
jmethodID JniJavaBridge::VibratorMethod(const char* name, const char* signature) {
  jclass cls = env_->GetObjectClass(vibrator_);
  const jmethodID m = env_->GetMethodID(cls, name, signature);
  env_->DeleteLocalRef(cls);
  Check(name);
  return m;
}

bool JniJavaBridge::HasVibrator() {
  if (!vibrator_) return false;
  const jboolean has = env_->CallBooleanMethod(vibrator_, VibratorMethod("hasVibrator", "()Z"));
  Check("hasVibrator");
  return has == JNI_TRUE;
}

bool JniJavaBridge::HasAmplitudeControl() {
  const jboolean has = env_->CallBooleanMethod(vibrator_, VibratorMethod("hasAmplitudeControl", "()Z"));
  Check("hasAmplitudeControl");
  return has == JNI_TRUE;
}

void JniJavaBridge::Cancel() {
  env_->CallVoidMethod(vibrator_, VibratorMethod("cancel", "()V"));
  Check("cancel");
}

void JniJavaBridge::VibrateLegacy(std::int64_t milliseconds) {
  env_->CallVoidMethod(vibrator_, VibratorMethod("vibrate", "(J)V"), static_cast<jlong>(milliseconds));
  Check("vibrate(long)");
}

// Returns a local reference that the caller must delete. The values are copied into jlong first
// because std::int64_t may be a different type of the same width, whose pointer JNI would not
// accept.
jlongArray JniJavaBridge::LongArray(const std::vector<std::int64_t>& values) {
  jlongArray array = env_->NewLongArray(static_cast<jsize>(values.size()));
  Check("new long[]");
  std::vector<jlong> copy(values.begin(), values.end());
  env_->SetLongArrayRegion(array, 0, static_cast<jsize>(copy.size()), copy.data());
  return array;
}

void JniJavaBridge::VibrateLegacy(const std::vector<std::int64_t>& pattern, int repeat) {
  // Looked up before the array is made, so a failed lookup leaves no array behind.
  const jmethodID m = VibratorMethod("vibrate", "([JI)V");
  jlongArray array = LongArray(pattern);
  env_->CallVoidMethod(vibrator_, m, array, static_cast<jint>(repeat));
  env_->DeleteLocalRef(array);
  Check("vibrate(long[], int)");
}

void JniJavaBridge::Vibrate(EffectHandle effect) {
  // Gives "(Landroid/os/VibrationEffect;)V": one effect taken, nothing returned.
  const std::string sig = std::string("(") + kEffectSig + ")V";
  env_->CallVoidMethod(vibrator_, VibratorMethod("vibrate", sig.c_str()), reinterpret_cast<jobject>(effect));
  Check("vibrate(VibrationEffect)");
}

// Finds the class at first use and keeps it. Android has it only from API 26, so nothing here asks
// for it until an effect or one of its constants is wanted; on an older system that request
// throws.
jclass JniJavaBridge::EffectClass() {
  if (!effectClass_) {
    jclass local = env_->FindClass(kEffect);
    Check("VibrationEffect");
    effectClass_ = static_cast<jclass>(env_->NewGlobalRef(local));
    env_->DeleteLocalRef(local);
  }
  return effectClass_;
}

int JniJavaBridge::GetVibrationEffectInt(const std::string& field) {
  jclass cls = EffectClass();
  const jfieldID f = env_->GetStaticFieldID(cls, field.c_str(), "I");
  Check(field.c_str());
  const jint v = env_->GetStaticIntField(cls, f);
  Check(field.c_str());
  return v;
}

// Turns a fresh local reference into a handle that outlives the current native call. Check comes
// first, so the result of a creation that threw is never kept. The handle is the global reference
// itself, recast.
JavaBridge::EffectHandle JniJavaBridge::KeepEffect(jobject local, const char* call) {
  Check(call);
  jobject global = env_->NewGlobalRef(local);
  env_->DeleteLocalRef(local);
  return reinterpret_cast<EffectHandle>(global);
}

JavaBridge::EffectHandle JniJavaBridge::CreateOneShot(std::int64_t milliseconds, int amplitude) {
  jclass cls = EffectClass();
  const std::string sig = std::string("(JI)") + kEffectSig;
  const jmethodID m = env_->GetStaticMethodID(cls, "createOneShot", sig.c_str());
  Check("createOneShot");
  return KeepEffect(
      env_->CallStaticObjectMethod(cls, m, static_cast<jlong>(milliseconds), static_cast<jint>(amplitude)),
      "createOneShot");
}

JavaBridge::EffectHandle JniJavaBridge::CreateWaveform(const std::vector<std::int64_t>& timings, int repeat) {
  jclass cls = EffectClass();
  const std::string sig = std::string("([JI)") + kEffectSig;
  const jmethodID m = env_->GetStaticMethodID(cls, "createWaveform", sig.c_str());
  Check("createWaveform");
  jlongArray t = LongArray(timings);
  jobject effect = env_->CallStaticObjectMethod(cls, m, t, static_cast<jint>(repeat));
  env_->DeleteLocalRef(t);
  return KeepEffect(effect, "createWaveform");
}

JavaBridge::EffectHandle JniJavaBridge::CreateWaveform(const std::vector<std::int64_t>& timings,
                                                       const std::vector<int>& amplitudes, int repeat) {
  jclass cls = EffectClass();
  // Read as long[] ("[J"), int[] ("[I") and int ("I"), which picks the overload with amplitudes;
  // the one above has "([JI)".
  const std::string sig = std::string("([J[II)") + kEffectSig;
  const jmethodID m = env_->GetStaticMethodID(cls, "createWaveform", sig.c_str());
  Check("createWaveform");
  jlongArray t = LongArray(timings);
  jintArray a = env_->NewIntArray(static_cast<jsize>(amplitudes.size()));
  // Copied to jint for the same reason as in LongArray: the array call takes a pointer to JNI's
  // own type.
  std::vector<jint> copy(amplitudes.begin(), amplitudes.end());
  env_->SetIntArrayRegion(a, 0, static_cast<jsize>(copy.size()), copy.data());
  jobject effect = env_->CallStaticObjectMethod(cls, m, t, a, static_cast<jint>(repeat));
  env_->DeleteLocalRef(t);
  env_->DeleteLocalRef(a);
  return KeepEffect(effect, "createWaveform");
}

JavaBridge::EffectHandle JniJavaBridge::CreatePredefined(int effectId) {
  jclass cls = EffectClass();
  const std::string sig = std::string("(I)") + kEffectSig;
  const jmethodID m = env_->GetStaticMethodID(cls, "createPredefined", sig.c_str());
  Check("createPredefined");
  return KeepEffect(env_->CallStaticObjectMethod(cls, m, static_cast<jint>(effectId)), "createPredefined");
}

// A null handle is ignored. Any other must come from a Create method and be released once, after
// its last use.
void JniJavaBridge::Release(EffectHandle effect) {
  if (effect) env_->DeleteGlobalRef(reinterpret_cast<jobject>(effect));
}

}  // namespace tf
