/*
 * Holds the process-wide state behind Application, namely the current platform, the URL opener and
 * the quit flag, and implements the opener that starts a program per address. OpenURL passes
 * through whichever opener was installed last, and the pause and quit notifications go on to the
 * current engine. Quit only raises a flag, which stays up until ClearQuitRequest lowers it.
 */
#include "platform/Application.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>
#include <thread>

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
// Tests and headless runs keep the addresses; a window build installs the
// spawning opener.
std::shared_ptr<UrlOpener> opener = std::make_shared<RecordingUrlOpener>();
bool quitAsked = false;
}  // namespace

// Shared by the opener and its waiting threads. Each thread holds its own reference, so the mutex
// and the count outlive an opener destroyed while a handler still runs. `running` is touched only
// under the mutex.
struct SpawnUrlOpener::Handlers {
  std::mutex mutex;
  std::condition_variable ended;
  int running = 0;
};

SpawnUrlOpener::SpawnUrlOpener(std::string program)
    : program_(std::move(program)), handlers_(std::make_shared<Handlers>()) {}

void SpawnUrlOpener::Open(const std::string& url) {
  // The argument array wants writable char pointers, so the address is copied; the closing nullptr
  // marks the end of the array.
  std::string address = url;
  std::vector<char*> argv = {program_.data(), address.data(), nullptr};
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, program_.c_str(), &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  // posix_spawnp returns its error number instead of setting errno, hence strerror(error).
  if (error != 0) {
    std::cerr << "tilefall: cannot open " << url << ": " << program_ << ": " << std::strerror(error) << "\n";
    return;
  }
  {
    const std::lock_guard<std::mutex> lock(handlers_->mutex);
    // Counted before the thread exists: otherwise the thread could lower the count first, or a
    // WaitForHandlers right after Open could find zero.
    ++handlers_->running;
  }
  std::thread([handlers = handlers_, pid] {
    // A signal may interrupt the wait, which is then repeated; any other result ends it, and the
    // count still drops.
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    const std::lock_guard<std::mutex> lock(handlers->mutex);
    --handlers->running;
    handlers->ended.notify_all();
  }).detach();
}

bool SpawnUrlOpener::WaitForHandlers(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(handlers_->mutex);
  return handlers_->ended.wait_for(lock, timeout, [this] { return handlers_->running == 0; });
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
    // The first non-empty variable decides, even when its language is unknown: LC_ALL=de_DE with
    // LANG=pt_BR gives Unknown.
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
