#include "platform/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <iostream>

#include "platform/Engine.h"

extern char** environ;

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
std::shared_ptr<UrlOpener> opener = std::make_shared<SpawnUrlOpener>();
bool quitAsked = false;
}  // namespace

void SpawnUrlOpener::Open(const std::string& url) {
  std::string program = "xdg-open";
  std::vector<char*> argv = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    std::cerr << "tilefall: cannot open " << url << ": xdg-open is not available\n";
    return;
  }
  // Reap it later: the opener returns at once and the game goes on.
  waitpid(pid, nullptr, WNOHANG);
}

RuntimePlatform Application::platform() { return currentPlatform; }
void Application::SetPlatform(RuntimePlatform p) { currentPlatform = p; }

SystemLanguage Application::LanguageFromLocale(const std::string& locale) {
  if (locale.rfind("pt", 0) == 0) return SystemLanguage::Portuguese;
  if (locale.rfind("en", 0) == 0 || locale == "C" || locale.rfind("C.", 0) == 0 || locale == "POSIX") {
    return SystemLanguage::English;
  }
  return SystemLanguage::Unknown;
}

SystemLanguage Application::systemLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    if (v && *v) return LanguageFromLocale(v);
  }
  return SystemLanguage::Unknown;
}

void Application::OpenURL(const std::string& url) { opener->Open(url); }
void Application::UseUrlOpener(std::shared_ptr<UrlOpener> o) { opener = std::move(o); }

void Application::NotifyPause(bool paused) { Engine::Current().NotifyPause(paused); }
void Application::NotifyQuit() { Engine::Current().NotifyQuit(); }
void Application::Quit() { quitAsked = true; }
bool Application::quitRequested() { return quitAsked; }
void Application::ClearQuitRequest() { quitAsked = false; }

}  // namespace tf
