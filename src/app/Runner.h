// Runs the game headless under the automation interface: the command line,
// the script (commands run at the start of a frame, before its input is
// read), the frame limit and the report.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tf::app {

// Exit status: 0 done as asked, 1 the game failed, 2 usage or script error,
// 3 the script could not go on, 128 + N stopped by signal N (SIGTERM, SIGINT,
// SIGHUP, SIGQUIT: the game quits as a closed window does).
int RunTilefall(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tf::app
