// Process-wide flags that carry state across a restart of the run; every
// start of the process begins with the initial values.
#pragma once

namespace tf {

class StaticGameController {
 public:
  // The first start request of the process shows how to play instead.
  static bool FirstCycle() { return firstCycle_; }
  static void FirstCycle(bool v) { firstCycle_ = v; }
  // At most one continue per run; a Reset restart allows the next one.
  static bool CanContinue() { return canContinue_; }
  static void CanContinue(bool v) { canContinue_ = v; }
  // The run about to start is a continued one (start facing Left).
  static bool RestartContinue() { return restartContinue_; }
  static void RestartContinue(bool v) { restartContinue_ = v; }

  // Back to the values of a fresh process (tests).
  static void ResetForNewProcess() {
    firstCycle_ = true;
    canContinue_ = true;
    restartContinue_ = false;
  }

 private:
  static inline bool firstCycle_ = true;
  static inline bool canContinue_ = true;
  static inline bool restartContinue_ = false;
};

}  // namespace tf
