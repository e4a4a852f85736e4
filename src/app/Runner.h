// Runs the game headless under the automation interface: the command line,
// the script (commands run at the start of a frame, before its input is
// read), the frame limit and the report.
#pragma once

#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Session.h"
#include "engine/TextOut.h"

namespace tf::app {

// How long a best run watched from the menu plays on after its end (its
// death and the panel after it), in frames.
constexpr long kFramesAfterWatchedRun = 150;

// Plays the best run kept at `path` on `host` (the window or headless) until
// a little after its end or the player's first press, then returns the state
// it ended in; "" when there is none to play (a line on `err` says why).
std::string WatchBestRun(const Options& options, const std::string& path, HostServices host, TextOut& out, TextOut& err,
                         bool (*stopRequested)() = nullptr);

// Exit status: 0 done as asked, 1 the game failed, 2 usage or script error,
// 3 the script could not go on, 128 + N stopped by signal N (SIGTERM, SIGINT,
// SIGHUP, SIGQUIT: the game quits as a closed window does).
int RunTilefall(const std::vector<std::string>& args, TextOut& out, TextOut& err);

}  // namespace tf::app
