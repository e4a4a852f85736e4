/*
 * Turns a script's text into a list of checked commands, one for each line that is neither blank
 * nor a comment. A line is trimmed, split into words and matched by its first word to a branch
 * that checks the arguments and fills in a Command. The first bad line ends the parse with a
 * numbered message and an empty list, so a script is taken whole or not at all.
 */
#include "app/Script.h"

#include <cmath>

#include "engine/Decimal.h"
#include "engine/LocalClock.h"
#include "engine/TextOut.h"

namespace tf::app {

namespace {

// The characters a line's words are split at, as in the C locale.
const char* const SPACE = " \t\n\v\f\r";

// For the last word e is npos, and a search starting there finds nothing, which ends the loop.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> w;
  for (size_t b = line.find_first_not_of(SPACE); b != std::string::npos; b = line.find_first_not_of(SPACE, b)) {
    const size_t e = line.find_first_of(SPACE, b);
    w.push_back(line.substr(b, e == std::string::npos ? std::string::npos : e - b));
    b = e;
  }
  return w;
}

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(SPACE);
  if (b == std::string::npos) return "";
  const auto e = s.find_last_not_of(SPACE);
  return s.substr(b, e - b + 1);
}

std::string Limit(double v) {
  return NumberText(v, 15);
}

// The range is checked as a double, before narrowing to float; on failure `out` is left as it was.
bool Pixel(const std::string& s, float& out) {
  double v = 0;
  if (!decimal::ReadWhole(s, v) || std::fabs(v) > MAX_PIXEL) return false;
  out = static_cast<float>(v);
  return true;
}

}  // namespace

// Escapes control bytes so that script text can be quoted in a one-line message: byte 0x1b becomes
// \x1b, from its high digit 1 and low digit 11. The unsigned cast keeps bytes from 0x80 up, as in
// UTF-8 text, from comparing as negative and being escaped too.
std::string Printable(const std::string& text) {
  static const char* const hex = "0123456789abcdef";
  std::string out;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

ScriptParse ParseScript(const std::string& text) {
  ScriptParse result;
  std::string raw;
  int lineNo = 0;
  size_t at = 0;  // where the next line starts
  // Uses the line number current at the time of failure, and discards the commands already parsed
  // so that a caller cannot run half a script.
  auto fail = [&](const std::string& message) {
    result.error = "script:" + std::to_string(lineNo) + ": " + message;
    result.commands.clear();
    return result;
  };
  // Lines end at '\n'; the text after the last one is a line when it is not empty.
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    raw.assign(text, at, end - at);
    // Without a final newline this lands one past the end of the text, which the loop's `<` test
    // allows for.
    at = end + 1;
    ++lineNo;
    // Trimming also removes the '\r' of a CRLF line. A '#' starts a comment only at the front of a
    // line; after a command it counts as an argument.
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> w = Words(line);
    if (w.empty()) continue;
    const std::string& name = w[0];
    Command c{};
    c.line = lineNo;
    auto args = [&](size_t n) { return w.size() == n + 1; };
    if (name == "wait") {
      c.kind = CommandKind::Wait;
      if (!args(1) || !decimal::ReadWhole(w[1], c.seconds) || c.seconds < 0 || c.seconds > MAX_SECONDS) {
        return fail("wait needs a number of seconds from 0 to " + Limit(MAX_SECONDS));
      }
    } else if (name == "wait-until") {
      c.kind = CommandKind::WaitUntil;
      // The limit when no third word is given; a given one must be above 0, whereas wait accepts
      // 0.
      c.seconds = 60;
      if (w.size() < 2 || w.size() > 3)
        return fail("wait-until needs a state (Waiting, Alive, Jumping, Dead) and may take seconds");
      c.text = w[1];
      if (c.text != "Waiting" && c.text != "Alive" && c.text != "Jumping" && c.text != "Dead") {
        return fail("unknown player state '" + Printable(c.text) + "' (Waiting, Alive, Jumping or Dead)");
      }
      if (w.size() == 3 && (!decimal::ReadWhole(w[2], c.seconds) || c.seconds <= 0 || c.seconds > MAX_SECONDS)) {
        return fail("wait-until's time limit must be a number of seconds above 0 and at most " + Limit(MAX_SECONDS));
      }
    } else if (name == "tap" || name == "jump" || name == "pause" || name == "resume" || name == "quit" ||
               name == "state") {
      if (!args(0)) return fail(name + " takes no arguments");
      // The last case takes whatever is left, so a name added to the condition above also needs
      // its own case here or it becomes State.
      c.kind = name == "tap"      ? CommandKind::Tap
               : name == "jump"   ? CommandKind::Jump
               : name == "pause"  ? CommandKind::Pause
               : name == "resume" ? CommandKind::Resume
               : name == "quit"   ? CommandKind::Quit
                                  : CommandKind::State;
    } else if (name == "touch") {
      c.kind = CommandKind::Touch;
      if (!args(3)) return fail("touch needs a phase and a position: touch PHASE X Y");
      const std::string& p = w[1];
      if (p == "began") {
        c.phase = TouchPhase::Began;
      } else if (p == "moved") {
        c.phase = TouchPhase::Moved;
      } else if (p == "stationary") {
        c.phase = TouchPhase::Stationary;
      } else if (p == "ended") {
        c.phase = TouchPhase::Ended;
      } else if (p == "cancelled") {
        c.phase = TouchPhase::Canceled;
      } else {
        return fail("unknown touch phase '" + Printable(p) + "' (began, moved, stationary, ended, cancelled)");
      }
      if (!Pixel(w[2], c.x) || !Pixel(w[3], c.y)) {
        return fail("touch position must be two numbers of pixels from -" + Limit(MAX_PIXEL) + " to " +
                    Limit(MAX_PIXEL));
      }
    } else if (name == "mouse") {
      c.kind = CommandKind::Mouse;
      if (!args(1) || (w[1] != "left" && w[1] != "right")) return fail("mouse needs a button: left or right");
      c.button = w[1] == "left" ? 0 : 1;
    } else if (name == "click") {
      c.kind = CommandKind::Click;
      if (!args(2) || !Pixel(w[1], c.x) || !Pixel(w[2], c.y)) {
        return fail("click needs a position in pixels, each from -" + Limit(MAX_PIXEL) + " to " + Limit(MAX_PIXEL) +
                    ": click X Y");
      }
    } else if (name == "call") {
      c.kind = CommandKind::Call;
      // Checks the form alone: a dot that is neither first nor last. Whether the operation exists
      // is not looked up here.
      if (w.size() < 2 || w[1].find('.') == std::string::npos || w[1].front() == '.' || w[1].back() == '.') {
        return fail("call needs Class.Operation and may take one argument");
      }
      c.text = w[1];
      // Cut from the line rather than joined from the words, so inner spacing survives: "call A.B
      // x  y" gives "x  y". The search cannot match too early, since w[1] contains a dot and
      // "call" does not.
      const std::string rest = Trim(line.substr(line.find(w[1]) + w[1].size()));
      c.hasArgument = !rest.empty();
      c.argument = rest;
    } else if (name == "date") {
      c.kind = CommandKind::Date;
      if (!args(1) || !LocalClock::Parse(w[1])) return fail("date needs a date and time as YYYY-MM-DDTHH:MM:SS");
      c.text = w[1];
    } else if (name == "platform") {
      c.kind = CommandKind::Platform;
      if (!args(1) || (w[1] != "Android" && w[1] != "WebGL")) return fail("platform needs Android or WebGL");
      // Blank lines and comments may come before it, as they add no command; a second platform
      // line fails here.
      if (!result.commands.empty()) return fail("platform must be the script's first command");
      c.text = w[1];
    } else if (name == "autoplay") {
      c.kind = CommandKind::Autoplay;
      if (!args(1) || (w[1] != "on" && w[1] != "off")) return fail("autoplay needs on or off");
      c.on = w[1] == "on";
    } else if (name == "screenshot") {
      c.kind = CommandKind::Screenshot;
      if (!args(1)) return fail("screenshot needs a file name");
      c.text = w[1];
    } else {
      return fail("unknown command '" + Printable(name) + "'");
    }
    result.commands.push_back(c);
  }
  return result;
}

}  // namespace tf::app
