/*
 * Turns the program's arguments into an Options value, or into one line that says what is wrong
 * with them. The arguments are walked once from left to right: a branch takes its value through a
 * shared lambda, checks it and stores it in a local Options, and the first fault ends the walk.
 * Rules that join several options wait until the walk is over, because options may come in
 * whatever order. File names are only tested for being non-empty here.
 */
#include "app/Options.h"

#include <cerrno>
#include <cstdlib>

#include "app/Script.h"
#include "engine/Decimal.h"
#include "engine/LocalClock.h"

namespace tf::app {

// The limits stand here as plain text and again in the messages of ParseOptions, while the checks
// there use constants such as MAX_SECONDS or literals. A changed limit has to be changed in each
// of these places.
const char* Usage() {
  return "usage: tilefall [OPTIONS]\n"
         "  --headless             no window and no sound device; fixed time step, as fast as possible\n"
         "  --dt S                 fixed time step in seconds, from 0.0001 to 1 (default 1/60);\n"
         "                         'measured': a window's measured step, also with a script\n"
         "  --seed N               seed of the shared random generator (default: from the clock)\n"
         "  --path-run K           the first run lays the path the seed's run K lays (1 to 1000000000,\n"
         "                         default 1): a replay's later run played again\n"
         "  --prefs FILE           preference file (default: $XDG_DATA_HOME/tilefall/prefs.json)\n"
         "  --date YYYY-MM-DDTHH:MM:SS  start the local clock at that date and time\n"
         "  --script FILE          run the commands of FILE ('-' for standard input)\n"
         "  --autoplay             the bot plays\n"
         "  --seconds S            end after S seconds of game time (at most 10000000)\n"
         "  --frames N             end after N frames (at most 1000000000)\n"
         "  --report FILE          at the end write the state as JSON to FILE ('-' for standard output)\n"
         "  --size WxH             window size in pixels (default 540x960)\n"
         "  --screenshot FILE      at the end write the last frame as PNG\n"
         "  --record-sound FILE    play no sound but record it to FILE (.wav), mixed in step with the\n"
         "                         fixed time step (a window run then keeps a fixed step too)\n"
         "  --record FILE          at the end write the session's recording to FILE\n"
         "  --replay FILE          play the recording FILE (with --headless as fast as possible)\n"
         "  --help                 this text\n";
}

namespace {

bool ParseNumber(const std::string& text, double& out) {
  return decimal::ReadWhole(text, out);
}

// The whole text must be the number: for "12x" strtoll stops at the x, so end falls short of the
// text's end and the result is false. Empty text needs its own test, since strtoll would convert
// nothing, leave end at the start, which is then also the text's end, and pass as 0. Leading white
// space and a sign are accepted.
bool ParseInteger(const std::string& text, long long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  // strtoll reports overflow through errno and does not clear it, so an older error would refuse a
  // good number.
  errno = 0;
  out = std::strtoll(text.c_str(), &end, 10);
  return errno == 0 && end == text.c_str() + text.size();
}

// The first-digit test also rules out "+5". One above the largest value, 18446744073709551616,
// makes strtoull set errno and is refused rather than clamped.
bool ParseUnsigned(const std::string& text, std::uint64_t& out) {
  // Digits first: strtoull would take " -1" as a huge number.
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtoull(text.c_str(), &end, 10);
  return errno == 0 && end == text.c_str() + text.size();
}

std::string Bad(const std::string& option, const std::string& value, const std::string& expected) {
  return "option " + option + ": '" + Printable(value) + "' is not " + expected;
}

}  // namespace

// On success the error is empty; on a fault options is empty. Of an option given twice the last
// value counts, though "--dt 0.01 --dt measured" sets both fields and is refused after the loop.
// --help only sets a flag: the arguments after it are still checked.
ParseResult ParseOptions(const std::vector<std::string>& args) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // An option's value never starts with "--": that is the next option.
    auto value = [&](std::string& out) -> bool {
      // Moves i on only when there is a value; the loop's own ++i then steps past it. A lone "-"
      // or "-5" passes as a value, and so does an empty argument, which is why the file options
      // test for it.
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    auto missing = [&] { return ParseResult{std::nullopt, "option " + a + " needs a value"}; };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--dt") {
      if (!value(v)) return missing();
      if (v == "measured") {
        o.measuredStep = true;
        continue;
      }
      double d = 0;
      if (!ParseNumber(v, d) || d < MIN_TIME_STEP || d > MAX_TIME_STEP) {
        return {std::nullopt, Bad(a, v, "a time step in seconds from 0.0001 to 1")};
      }
      o.dt = d;
    } else if (a == "--seed") {
      if (!value(v)) return missing();
      std::uint64_t s = 0;
      if (!ParseUnsigned(v, s)) return {std::nullopt, Bad(a, v, "a whole number from 0 to 18446744073709551615")};
      o.seed = s;
    } else if (a == "--path-run") {
      if (!value(v)) return missing();
      std::uint64_t k = 0;
      if (!ParseUnsigned(v, k) || k < 1 || k > 1000000000) {
        return {std::nullopt, Bad(a, v, "a whole number from 1 to 1000000000")};
      }
      o.pathRun = static_cast<long>(k);
    } else if (a == "--prefs") {
      if (!value(v)) return missing();
      if (v.empty()) return {std::nullopt, Bad(a, v, "a file name")};
      o.prefsPath = v;
    } else if (a == "--date") {
      if (!value(v)) return missing();
      // Parse serves only as a check here: the text itself is stored, not the parsed time.
      if (!LocalClock::Parse(v)) return {std::nullopt, Bad(a, v, "a date and time as YYYY-MM-DDTHH:MM:SS")};
      o.date = v;
    } else if (a == "--script") {
      if (!value(v)) return missing();
      if (v.empty()) return {std::nullopt, Bad(a, v, "a file name or -")};
      o.scriptPath = v;
    } else if (a == "--seconds") {
      if (!value(v)) return missing();
      double d = 0;
      if (!ParseNumber(v, d) || d <= 0 || d > MAX_SECONDS) {
        return {std::nullopt, Bad(a, v, "a number of seconds above 0 and at most 10000000")};
      }
      o.seconds = d;
    } else if (a == "--frames") {
      if (!value(v)) return missing();
      long long n = 0;
      if (!ParseInteger(v, n) || n <= 0 || n > MAX_FRAMES) {
        return {std::nullopt, Bad(a, v, "a whole number of frames from 1 to 1000000000")};
      }
      o.frames = static_cast<long>(n);
    } else if (a == "--report") {
      if (!value(v)) return missing();
      if (v.empty()) return {std::nullopt, Bad(a, v, "a file name or -")};
      o.reportPath = v;
    } else if (a == "--size") {
      if (!value(v)) return missing();
      const auto x = v.find('x');
      long long w = 0, h = 0;
      // For "540x960" the x is at 3, giving 540 and 960. "540x" fails on its empty second part,
      // and "1x2x3" on "2x3", where the number stops at the second x.
      if (x == std::string::npos || !ParseInteger(v.substr(0, x), w) || !ParseInteger(v.substr(x + 1), h) || w < 16 ||
          h < 16 || w > 16384 || h > 16384) {
        return {std::nullopt, Bad(a, v, "a size WxH in pixels, each from 16 to 16384")};
      }
      o.width = static_cast<int>(w);
      o.height = static_cast<int>(h);
    } else if (a == "--screenshot") {
      if (!value(v)) return missing();
      if (v.empty()) return {std::nullopt, Bad(a, v, "a file name")};
      o.screenshotPath = v;
    } else if (a == "--record-sound") {
      if (!value(v)) return missing();
      if (v.empty()) return {std::nullopt, Bad(a, v, "a file name")};
      o.recordSoundPath = v;
    } else if (a == "--record" || a == "--replay") {
      if (!value(v)) return missing();
      if (v.empty()) return {std::nullopt, Bad(a, v, "a file name")};
      (a == "--record" ? o.recordPath : o.replayPath) = v;
    } else {
      return {std::nullopt, "unknown option '" + Printable(a) + "'"};
    }
  }
  if (o.measuredStep && (o.headless || o.dt)) {
    return {std::nullopt, "option --dt measured needs a window and no other --dt"};
  }
  // A recording brings its own seed, step, clock, screen and input.
  if (o.replayPath) {
    // The first given option in the order of this table is the one named, whatever the order on
    // the command line.
    const std::pair<bool, const char*> theirs[] = {
        {o.dt.has_value() || o.measuredStep, "--dt"}, {o.seed.has_value(), "--seed"},
        {o.pathRun.has_value(), "--path-run"},        {o.date.has_value(), "--date"},
        {o.scriptPath.has_value(), "--script"},       {o.autoplay, "--autoplay"},
        {o.seconds.has_value(), "--seconds"},         {o.frames.has_value(), "--frames"}};
    for (const auto& [given, name] : theirs) {
      if (given)
        return {std::nullopt, std::string("option ") + name + " cannot be used with --replay (the recording gives it)"};
    }
  }
  // Nothing would end it: the bot plays on for ever.
  if (o.headless && o.autoplay && !o.seconds && !o.frames && !o.scriptPath) {
    return {std::nullopt, "option --autoplay in a headless run needs --seconds, --frames or a script to end it"};
  }
  return {o, ""};
}

}  // namespace tf::app
