/*
 * Keeps the process-wide answers about the platform, language, touch input and quitting in
 * file-level variables that a host can override through the setters. Pause and quit notifications
 * go straight on to the current Engine, whereas Quit only raises a flag for the main loop to read.
 */
#include "engine/Application.h"

#include <cstdlib>

#include "engine/Engine.h"

namespace tf {

RuntimePlatform Application::BuildPlatform() {
#if defined(__ANDROID__)
  return RuntimePlatform::Android;
#elif defined(__EMSCRIPTEN__)
  return RuntimePlatform::WebGLPlayer;
#else
  return RuntimePlatform::LinuxPlayer;
#endif
}

namespace {
RuntimePlatform currentPlatform = Application::BuildPlatform();
// Until a host gives its own, addresses are only recorded.
std::shared_ptr<UrlOpener> opener = std::make_shared<RecordingUrlOpener>();
std::string deviceLocale;
std::optional<bool> touchInput;
bool quitAsked = false;
}  // namespace

RuntimePlatform Application::platform() {
  return currentPlatform;
}
void Application::SetPlatform(RuntimePlatform p) {
  currentPlatform = p;
}

// Tests prefixes and is case-sensitive: "pt_BR.UTF-8" is Portuguese, "C.UTF-8" English and "de_DE"
// Unknown.
SystemLanguage Application::LanguageFromLocale(const std::string& locale) {
  if (locale.rfind("pt", 0) == 0) return SystemLanguage::Portuguese;
  if (locale.rfind("en", 0) == 0 || locale == "C" || locale.rfind("C.", 0) == 0 || locale == "POSIX") {
    return SystemLanguage::English;
  }
  return SystemLanguage::Unknown;
}

void Application::SetDeviceLocale(const std::string& locale) {
  deviceLocale = locale;
}

SystemLanguage Application::systemLanguage() {
  if (!deviceLocale.empty()) return LanguageFromLocale(deviceLocale);
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    // A variable set to nothing is passed over. The first with content decides, even when its
    // language is Unknown: LC_ALL=de_DE hides LANG=pt_BR.
    if (v && *v) return LanguageFromLocale(v);
  }
  return SystemLanguage::Unknown;
}

bool Application::touchScreen() {
  // Without a value from the host this follows the current platform, so SetPlatform changes it
  // too.
  return touchInput.value_or(currentPlatform == RuntimePlatform::Android);
}
void Application::SetTouchScreen(std::optional<bool> touch) {
  touchInput = touch;
}

void Application::OpenURL(const std::string& url) {
  opener->Open(url);
}
// The opener must not be null, since OpenURL calls it without a check.
void Application::UseUrlOpener(std::shared_ptr<UrlOpener> o) {
  opener = std::move(o);
}

void Application::NotifyPause(bool paused) {
  Engine::Current().NotifyPause(paused);
}
void Application::NotifyQuit() {
  Engine::Current().NotifyQuit();
}
void Application::Quit() {
  quitAsked = true;
}
bool Application::quitRequested() {
  return quitAsked;
}
void Application::ClearQuitRequest() {
  quitAsked = false;
}

}  // namespace tf
