#include "platform/desktop/SpawnUrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <iostream>
#include <thread>
#include <vector>

extern char** environ;

namespace tf {

void SpawnUrlOpener::Open(const std::string& url) {
  std::string program = "xdg-open";
  std::vector<char*> argv = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    std::cerr << "tilefall: cannot open " << url << ": xdg-open is not available\n";
    return;
  }
  // The game goes on at once; a thread of its own waits for the child.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}

}  // namespace tf
