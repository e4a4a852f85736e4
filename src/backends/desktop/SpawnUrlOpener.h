// The desktop's URL opener (a window build installs it).
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "engine/Application.h"

namespace tf {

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

}  // namespace tf
