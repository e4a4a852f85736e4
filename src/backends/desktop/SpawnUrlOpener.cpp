/*
 * Opens a URL by starting a separate program with the address as its one argument, with no shell
 * between. Open returns without waiting for the program; a detached thread waits for its end and
 * lowers a count that WaitForHandlers watches.
 */
#include "backends/desktop/SpawnUrlOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/TextOut.h"

extern char** environ;

namespace tf {

// Shared with the waiting threads, so it stays alive if the opener is destroyed first.
struct SpawnUrlOpener::Handlers {
  std::mutex mutex;
  std::condition_variable ended;
  int running = 0;
};

SpawnUrlOpener::SpawnUrlOpener(std::string program)
    : program_(std::move(program)), handlers_(std::make_shared<Handlers>()) {}

void SpawnUrlOpener::Open(const std::string& url) {
  // A copy, because argv takes pointers to non-const characters.
  std::string address = url;
  std::vector<char*> argv = {program_.data(), address.data(), nullptr};
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, program_.c_str(), &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  // posix_spawnp returns the error number itself instead of setting errno.
  if (error != 0) {
    ErrorOut() << "tilefall: cannot open " << url << ": " << program_ << ": " << std::strerror(error) << "\n";
    return;
  }
  {
    // Counted before the thread starts, so a wait right after Open cannot miss this program.
    const std::lock_guard<std::mutex> lock(handlers_->mutex);
    ++handlers_->running;
  }
  std::thread([handlers = handlers_, pid] {
    // Reaps the child, which would otherwise stay a zombie; a wait interrupted by a signal is
    // repeated.
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    const std::lock_guard<std::mutex> lock(handlers->mutex);
    --handlers->running;
    handlers->ended.notify_all();
  }).detach();
}

bool SpawnUrlOpener::WaitForHandlers(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(handlers_->mutex);
  // True at once when nothing runs, false if the timeout passes first.
  return handlers_->ended.wait_for(lock, timeout, [this] { return handlers_->running == 0; });
}

}  // namespace tf
