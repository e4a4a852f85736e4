// The one owner of what a process keeps from one game to the next: the
// process-wide statics of the engine's services and of the game. Every game
// started in a process (the runner, every test fixture) begins with Reset,
// so it starts as a fresh process does.
#pragma once

namespace tf {

class ProcessState {
 public:
  // Puts every process-wide static back to its value at process start:
  // the services' stand-ins (preferences in memory, no sound output, no
  // Java side, the system's URL opener and clock), the screen, the
  // platform, the game's flags, record, score, wallet, published mixers,
  // safe-area helpers and vibration state, and every channel without the
  // listeners of objects that are gone. Callers then choose their own
  // stand-ins and seed the shared generator. Only between games: throws
  // std::logic_error while an engine is running.
  static void Reset();
};

}  // namespace tf
