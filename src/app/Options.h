// The command line of tilefall.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tf::app {

struct Options {
  bool headless = false;
  std::optional<double> dt;   // fixed time step in seconds
  bool measuredStep = false;  // "--dt measured": a window's own step, also with a script
  std::optional<std::uint64_t> seed;
  std::optional<long> pathRun;  // the number of the session's first run's path (default 1)
  std::string prefsPath;        // "" for the default file
  std::optional<std::string> date;
  std::optional<std::string> scriptPath;  // "-" for standard input
  bool autoplay = false;
  std::optional<double> seconds;
  std::optional<long> frames;
  std::optional<std::string> reportPath;  // "-" for standard output
  int width = 540;
  int height = 960;
  std::optional<std::string> screenshotPath;
  std::optional<std::string> recordSoundPath;  // .wav of the sound, mixed in step with the game
  std::optional<std::string> recordPath;       // the session's recording, written at the end
  std::optional<std::string> replayPath;       // a recording to play instead of a session
  bool help = false;
};

struct ParseResult {
  std::optional<Options> options;
  std::string error;  // one line naming what was wrong, when options is empty
};

ParseResult ParseOptions(const std::vector<std::string>& args);
const char* Usage();

}  // namespace tf::app
