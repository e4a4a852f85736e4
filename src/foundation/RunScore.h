// The run's score, counted by the heads-up display and read by the
// continue panel and the automation interface; zero at the start of a
// process and of every new run.
#pragma once

namespace tf {

class RunScore {
 public:
  static int Current() { return current; }
  static void Set(int score) { current = score; }
  static void ResetForNewProcess() { current = 0; }

 private:
  static inline int current = 0;
};

}  // namespace tf
