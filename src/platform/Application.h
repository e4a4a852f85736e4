// The running application: platform, device language, opening a URL (never
// through a shell), and the pause and quit notifications that reach every
// active behaviour.
#pragma once

#include <chrono>
#include <memory>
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

// Starts the desktop's URL handler (xdg-open) with the address as its one
// argument: no shell sees it. The game goes on at once; a thread of the
// opener's own waits for each handler to end, so none is left as a zombie.
// The handler's standard input and output are /dev/null (the game's
// standard output carries its state reports); its errors go to the game's.
class SpawnUrlOpener : public UrlOpener {
 public:
  explicit SpawnUrlOpener(std::string program = "xdg-open");
  void Open(const std::string& url) override;
  // Waits at most `timeout` for every handler started so far to have ended
  // and been reaped; true when they have.
  bool WaitForHandlers(std::chrono::milliseconds timeout);

 private:
  struct Handlers;
  std::string program_;
  std::shared_ptr<Handlers> handlers_;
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

  static void OpenURL(const std::string& url);
  static void UseUrlOpener(std::shared_ptr<UrlOpener> opener);

  static void NotifyPause(bool paused);
  static void NotifyQuit();
  static void Quit();  // asks the main loop to end after this frame
  static bool quitRequested();
  static void ClearQuitRequest();
};

}  // namespace tf
