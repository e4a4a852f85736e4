// The running application: platform, device language and main input, opening a URL
// through the host's opener, and the pause and quit notifications that reach every
// active behaviour.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tf {

enum class RuntimePlatform { Android, WebGLPlayer, LinuxPlayer };
enum class SystemLanguage { English, Portuguese, Unknown };

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual void Open(const std::string& url) = 0;
};

// Keeps the addresses instead of opening them (headless runs, tests).
class RecordingUrlOpener : public UrlOpener {
 public:
  void Open(const std::string& url) override { opened.push_back(url); }
  std::vector<std::string> opened;
};

class Application {
 public:
  static RuntimePlatform platform();
  static void SetPlatform(RuntimePlatform p);  // backends and the automation's "platform"
  static RuntimePlatform BuildPlatform();      // what platform() is at start-up

  // From LC_ALL, LC_MESSAGES, LANG (the first that is set): Portuguese for
  // any "pt" locale, English for "en", C and POSIX.
  static SystemLanguage systemLanguage();
  static SystemLanguage LanguageFromLocale(const std::string& locale);
  // A host that knows the device's languages otherwise (the browser's
  // navigator.languages) gives the first here; systemLanguage() then reports it.
  static void SetDeviceLocale(const std::string& locale);

  // Whether the device's main input is a touch screen, so that the game
  // speaks of taps and swipes rather than clicks: a phone's always, else what
  // the host found (the browser's "(pointer: coarse)"); none on the desktop.
  static bool touchScreen();
  static void SetTouchScreen(std::optional<bool> touch);

  static void OpenURL(const std::string& url);
  static void UseUrlOpener(std::shared_ptr<UrlOpener> opener);

  static void NotifyPause(bool paused);
  static void NotifyQuit();
  static void Quit();  // asks the main loop to end after this frame
  static bool quitRequested();
  static void ClearQuitRequest();
};

}  // namespace tf
