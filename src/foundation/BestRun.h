// The best run's recording as the menu sees it: whether the host keeps one
// to watch, and the player's wish to watch it, which the host takes once
// the frame is over (it ends the game, plays the recording in the same
// window or page, then opens the menu again).
#pragma once

namespace tf {

class BestRun {
 public:
  // The host keeps a best run (told at the start and after each new one).
  static bool Kept() { return kept_; }
  static void Kept(bool kept) { kept_ = kept; }
  // The menu's "watch" control; nothing without a kept run.
  static void RequestWatch() { watch_ = watch_ || kept_; }
  static bool WatchRequested() { return watch_; }

  static void ResetForNewProcess() {
    kept_ = false;
    watch_ = false;
  }

 private:
  static inline bool kept_ = false;
  static inline bool watch_ = false;
};

}  // namespace tf
