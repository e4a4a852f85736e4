// The signals that ask a game to stop (SIGTERM, SIGINT, SIGHUP, SIGQUIT),
// caught for as long as one lives: the host's loop sees the request between
// frames and quits as a closed window does, progress saved and the report
// written. A second signal while quitting ends the process at once.
#pragma once

namespace tf::app {

class StopSignals {
 public:
  StopSignals();
  ~StopSignals();  // the signals' earlier handlers back
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The number of the signal caught, 0 while none has come.
  static int Caught();
};

}  // namespace tf::app
