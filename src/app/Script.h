// The automation script: one command a line, parsed whole before the game
// starts so that a bad line stops nothing half-way.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Input.h"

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
  double seconds = 0;     // wait, wait-until (timeout)
  std::string text;       // wait-until state, call target, call argument holder, date, platform, file
  std::string argument;   // call ARG ("" when none)
  bool hasArgument = false;
  TouchPhase phase = TouchPhase::Began;
  float x = 0, y = 0;     // touch, click
  int button = 0;         // mouse: 0 left, 1 right
  bool on = false;        // autoplay
};

struct ScriptParse {
  std::vector<Command> commands;
  std::optional<std::string> error;  // "script:LINE: message"
};

ScriptParse ParseScript(const std::string& text);

}  // namespace tf::app
