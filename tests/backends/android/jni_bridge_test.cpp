// The JNI bridge of the Android build, driven by a fake JNI function table:
// which classes, methods and arguments it uses, and that it releases what
// it takes. No Android device is needed.
#include <gmock/gmock.h>

#include <cstdarg>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "backends/android/JniJavaBridge.h"

namespace tf::test {
namespace {

using ::testing::ElementsAre;

// A tiny Java world: objects are addresses into `heap`, ids are names.
struct FakeJvm {
  // Only class lookups, new strings, new arrays and method calls are logged, in the order they
  // happen. Looking up an id or releasing a reference leaves no line, so the tests compare the
  // list without listing those steps.
  std::vector<std::string> log;
  std::map<std::string, int> ints{{"android/os/Build$VERSION.SDK_INT", 29},
                                  {"android/os/VibrationEffect.DEFAULT_AMPLITUDE", -1},
                                  {"android/os/VibrationEffect.EFFECT_CLICK", 0}};
  std::vector<std::string> ids;  // method and field ids point into this
  // Only the addresses are used, never the bytes: `&heap[i]` stands for the object whose name is
  // at index i in Name.
  char heap[64] = {};
  int localRefs = 0;
  int globalRefs = 0;
  // Works once: the next void call takes it back to false and sets `pending`, which stays until
  // ExceptionClear. Calls that return a value don't look at it.
  bool throwNext = false;
  bool pending = false;
  std::vector<jlong> lastLongs;

  jobject Obj(int i) { return reinterpret_cast<jobject>(&heap[i]); }
  std::string Name(jobject o) const {
    static const char* const names[] = {"activity",        "Activity", "vibrator", "Vibrator", "Build$VERSION",
                                        "VibrationEffect", "effect",   "string",   "long[]",   "int[]"};
    const auto i = reinterpret_cast<const char*>(o) - heap;
    return i >= 0 && i < 10 ? names[i] : "?";
  }
  void* Id(const std::string& name) {
    ids.push_back(name);
    // The id is the name's position counted from one, so the first is 1 and not null, which in JNI
    // means the lookup failed. IdName takes the one off again. A position also stays right when
    // `ids` grows and moves its strings.
    return reinterpret_cast<void*>(ids.size());
  }
  const std::string& IdName(const void* id) const { return ids.at(reinterpret_cast<size_t>(id) - 1); }
  jobject NewLocal(int i) {
    ++localRefs;
    return Obj(i);
  }
};

// JNI functions are plain function pointers with no room for a test's own data, so they reach the
// current FakeJvm through this. The fixture sets it and clears it.
FakeJvm* jvm = nullptr;

jclass FindClass(JNIEnv*, const char* name) {
  jvm->log.push_back(std::string("FindClass ") + name);
  // Any name but Build$VERSION gives the VibrationEffect object; the full name asked for is in the
  // log.
  return static_cast<jclass>(jvm->NewLocal(std::strcmp(name, "android/os/Build$VERSION") == 0 ? 4 : 5));
}
jclass GetObjectClass(JNIEnv*, jobject o) {
  return static_cast<jclass>(jvm->NewLocal(jvm->Name(o) == "activity" ? 1 : 3));
}
jmethodID GetMethodID(JNIEnv*, jclass c, const char* n, const char* s) {
  // The signature is part of the name, as in "Vibrator.vibrate(J)V": the call functions below read
  // it to learn which arguments were passed.
  return static_cast<jmethodID>(jvm->Id(jvm->Name(c) + "." + n + s));
}
jmethodID GetStaticMethodID(JNIEnv*, jclass c, const char* n, const char* s) {
  return static_cast<jmethodID>(jvm->Id(jvm->Name(c) + "." + n + s));
}
jfieldID GetStaticFieldID(JNIEnv*, jclass c, const char* n, const char*) {
  // Puts the package back before the short class name, so the id matches a key of `ints`. A field
  // not listed there makes `at` throw in GetStaticIntField.
  return static_cast<jfieldID>(
      jvm->Id((jvm->Name(c) == "Build$VERSION" ? "android/os/Build$VERSION." : "android/os/VibrationEffect.") +
              std::string(n)));
}
jint GetStaticIntField(JNIEnv*, jclass, jfieldID f) {
  return jvm->ints.at(jvm->IdName(f));
}
jstring NewStringUTF(JNIEnv*, const char* s) {
  jvm->log.push_back(std::string("String ") + s);
  return static_cast<jstring>(jvm->NewLocal(7));
}
jobject CallObjectMethodV(JNIEnv*, jobject o, jmethodID m, va_list) {
  jvm->log.push_back("Call " + jvm->Name(o) + " " + jvm->IdName(m));
  // Whatever the method, the answer is the vibrator object; the arguments are not read, and the
  // service's name shows only in the log line of NewStringUTF.
  return jvm->NewLocal(2);
}
jboolean CallBooleanMethodV(JNIEnv*, jobject, jmethodID m, va_list) {
  jvm->log.push_back("Call " + jvm->IdName(m));
  return JNI_TRUE;
}
void CallVoidMethodV(JNIEnv*, jobject, jmethodID m, va_list args) {
  std::string line = "Call " + jvm->IdName(m);
  const std::string& sig = jvm->IdName(m);
  // A va_list must be read with the types that were passed, so the signature decides: "(J)V" with
  // 40 adds " 40" to the line.
  if (sig.find("(J)V") != std::string::npos) line += " " + std::to_string(va_arg(args, jlong));
  if (sig.find("([JI)V") != std::string::npos) {
    // The array comes before the repeat index and has to be stepped over to reach it.
    va_arg(args, jobject);
    line += " repeat " + std::to_string(va_arg(args, jint));
  }
  jvm->log.push_back(line);
  // As in real JNI, the call returns normally and the exception waits for the caller to check. The
  // call is already in the log by then.
  if (jvm->throwNext) {
    jvm->throwNext = false;
    jvm->pending = true;
  }
}
jobject CallStaticObjectMethodV(JNIEnv*, jclass, jmethodID m, va_list args) {
  std::string line = "Call " + jvm->IdName(m);
  if (jvm->IdName(m).find("createOneShot") != std::string::npos) {
    // Read in a statement of its own: within one expression the order of two va_arg reads is not
    // fixed, and the int could be taken first.
    const jlong ms = va_arg(args, jlong);
    line += " " + std::to_string(ms) + " " + std::to_string(va_arg(args, jint));
  }
  jvm->log.push_back(line);
  return jvm->NewLocal(6);
}
jlongArray NewLongArray(JNIEnv*, jsize n) {
  jvm->log.push_back("long[" + std::to_string(n) + "]");
  return static_cast<jlongArray>(jvm->NewLocal(8));
}
void SetLongArrayRegion(JNIEnv*, jlongArray, jsize, jsize n, const jlong* v) {
  // Copied, since the buffer is the caller's and may be gone when the test looks.
  jvm->lastLongs.assign(v, v + n);
}
jintArray NewIntArray(JNIEnv*, jsize n) {
  jvm->log.push_back("int[" + std::to_string(n) + "]");
  return static_cast<jintArray>(jvm->NewLocal(9));
}
void SetIntArrayRegion(JNIEnv*, jintArray, jsize, jsize, const jint*) {}
void DeleteLocalRef(JNIEnv*, jobject) {
  --jvm->localRefs;
}
jobject NewGlobalRef(JNIEnv*, jobject o) {
  ++jvm->globalRefs;
  // The same address comes back, so Name still knows the object through its global reference.
  return o;
}
void DeleteGlobalRef(JNIEnv*, jobject) {
  --jvm->globalRefs;
}
jboolean ExceptionCheck(JNIEnv*) {
  return jvm->pending ? JNI_TRUE : JNI_FALSE;
}
void ExceptionClear(JNIEnv*) {
  jvm->pending = false;
}

// Gives the bridge a JNIEnv whose table holds the fake functions. The C++ wrappers with variable
// arguments, such as CallVoidMethod, go through the entries ending in V, so only those are filled
// in.
class JniBridge : public ::testing::Test {
 protected:
  JniBridge() {
    jvm = &fake;
    // An entry not set below stays null, so a bridge that starts using another JNI function
    // crashes here until a fake is added for it.
    std::memset(&table, 0, sizeof table);
    table.FindClass = FindClass;
    table.GetObjectClass = GetObjectClass;
    table.GetMethodID = GetMethodID;
    table.GetStaticMethodID = GetStaticMethodID;
    table.GetStaticFieldID = GetStaticFieldID;
    table.GetStaticIntField = GetStaticIntField;
    table.NewStringUTF = NewStringUTF;
    table.CallObjectMethodV = CallObjectMethodV;
    table.CallBooleanMethodV = CallBooleanMethodV;
    table.CallVoidMethodV = CallVoidMethodV;
    table.CallStaticObjectMethodV = CallStaticObjectMethodV;
    table.NewLongArray = NewLongArray;
    table.SetLongArrayRegion = SetLongArrayRegion;
    table.NewIntArray = NewIntArray;
    table.SetIntArrayRegion = SetIntArrayRegion;
    table.DeleteLocalRef = DeleteLocalRef;
    table.NewGlobalRef = NewGlobalRef;
    table.DeleteGlobalRef = DeleteGlobalRef;
    table.ExceptionCheck = ExceptionCheck;
    table.ExceptionClear = ExceptionClear;
    env.functions = &table;
  }
  ~JniBridge() override { jvm = nullptr; }

  FakeJvm fake;
  JNINativeInterface_ table{};
  JNIEnv env{};
};

TEST_F(JniBridge, MakesThePlatformsCallsAndReleasesWhatItTakes) {
  {
    // The inner block ends the bridge's life before `globalRefs` is checked; the local references
    // are checked while it still lives.
    JniJavaBridge java(&env, fake.Obj(0));
    EXPECT_EQ(java.GetSdkInt(), 29);
    ASSERT_TRUE(java.AcquireVibrator());
    EXPECT_TRUE(java.HasVibrator());
    EXPECT_EQ(java.GetVibrationEffectInt("DEFAULT_AMPLITUDE"), -1);
    const auto effect = java.CreateOneShot(40, 255);
    java.Vibrate(effect);
    java.Release(effect);
    java.VibrateLegacy({0, 250, 100, 500, 200}, 0);
    java.Cancel();
    EXPECT_THAT(fake.lastLongs, ElementsAre(0, 250, 100, 500, 200));
    EXPECT_EQ(fake.localRefs, 0);  // every local reference is let go
  }
  EXPECT_EQ(fake.globalRefs, 0);  // and the vibrator and class at the end
  // The match is exact in order and number. VibrationEffect is looked up once though both the
  // amplitude and the one-shot need it, so the bridge must keep the class between calls.
  EXPECT_THAT(fake.log, ElementsAre("FindClass android/os/Build$VERSION", "String vibrator",
                                    "Call activity Activity.getSystemService(Ljava/lang/String;)Ljava/lang/Object;",
                                    "Call Vibrator.hasVibrator()Z", "FindClass android/os/VibrationEffect",
                                    "Call VibrationEffect.createOneShot(JI)Landroid/os/VibrationEffect; 40 255",
                                    "Call Vibrator.vibrate(Landroid/os/VibrationEffect;)V", "long[5]",
                                    "Call Vibrator.vibrate([JI)V repeat 0", "Call Vibrator.cancel()V"));
}

TEST_F(JniBridge, AJavaExceptionReachesTheCallerAsAnError) {
  JniJavaBridge java(&env, fake.Obj(0));
  ASSERT_TRUE(java.AcquireVibrator());
  // Set only after the vibrator is acquired, so that the exception comes from the vibrate call.
  fake.throwNext = true;
  EXPECT_THROW(java.VibrateLegacy(40), std::runtime_error);
  EXPECT_FALSE(fake.pending);  // cleared, so later calls can run
  // The same call again, now without an exception: it must reach Java and be logged.
  java.VibrateLegacy(40);
  EXPECT_EQ(fake.log.back(), "Call Vibrator.vibrate(J)V 40");
}

TEST_F(JniBridge, WithoutAnActivityThereIsNoVibrator) {
  JniJavaBridge java(&env, nullptr);
  EXPECT_FALSE(java.AcquireVibrator());
  EXPECT_FALSE(java.HasVibratorHandle());
  // The fake answers true to every boolean call, so this false has to come from the bridge itself.
  EXPECT_FALSE(java.HasVibrator());
}

}  // namespace
}  // namespace tf::test
