// The automation script: one command a line, parsed whole before the game
// starts so that a bad line stops nothing half-way.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Input.h"

namespace tf::app {

enum class CommandKind {
  Wait,
  WaitUntil,
  Tap,
  Jump,
  Touch,
  Mouse,
  Click,
  Call,
  Pause,
  Resume,
  Quit,
  Date,
  Platform,
  Autoplay,
  State,
  Screenshot,
};

struct Command {
  CommandKind kind;
  int line = 0;
  double seconds = 0;    // wait, wait-until (timeout)
  std::string text;      // wait-until state, call target, call argument holder, date, platform, file
  std::string argument;  // call ARG ("" when none)
  bool hasArgument = false;
  TouchPhase phase = TouchPhase::Began;
  float x = 0, y = 0;  // touch, click
  int button = 0;      // mouse: 0 left, 1 right
  bool on = false;     // autoplay
};

// The limits of the numbers a script or the command line gives: a run
// of game time, a time step, a run in frames, a pixel position.
constexpr double MAX_SECONDS = 1e7;  // about 115 days
constexpr double MIN_TIME_STEP = 1e-4;
constexpr double MAX_TIME_STEP = 1;
constexpr long MAX_FRAMES = 1000000000;
constexpr double MAX_PIXEL = 1e6;  // either way from the screen's corner

struct ScriptParse {
  std::vector<Command> commands;
  std::optional<std::string> error;  // "script:LINE: message"
};

ScriptParse ParseScript(const std::string& text);

// A text from outside as it can be quoted in a one-line message: control
// characters (a line break among them) written as \xNN.
std::string Printable(const std::string& text);

}  // namespace tf::app
