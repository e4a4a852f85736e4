#include "app/StopSignals.h"

#include <unistd.h>

#include <csignal>

namespace tf::app {

namespace {
constexpr int STOPS[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
constexpr int STOP_COUNT = sizeof STOPS / sizeof STOPS[0];
volatile std::sig_atomic_t caught = 0;
struct sigaction earlier[STOP_COUNT];

// Only what is safe in a handler: a flag, or _exit for the second signal.
void OnStop(int number) {
  if (caught != 0) ::_exit(128 + number);
  caught = number;
}
}  // namespace

StopSignals::StopSignals() {
  caught = 0;
  struct sigaction action {};
  action.sa_handler = OnStop;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < STOP_COUNT; ++i) sigaction(STOPS[i], &action, &earlier[i]);
}

StopSignals::~StopSignals() {
  for (int i = 0; i < STOP_COUNT; ++i) sigaction(STOPS[i], &earlier[i], nullptr);
}

int StopSignals::Caught() {
  return caught;
}

}  // namespace tf::app
