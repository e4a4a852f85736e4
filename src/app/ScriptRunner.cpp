/*
 * Steps through a command list with a cursor, pc_, which moves on only after a command has run or
 * its wait is over. BeforeFrame first releases at most one queued follow-up of an earlier gesture,
 * then runs commands up to the first unfinished wait, then lets the bot act. RunDueCommands shares
 * the cursor but leaves waits uncounted, so waiting advances only through BeforeFrame. A quit or a
 * screenshot is merely noted here for the caller to act on.
 */
#include "app/ScriptRunner.h"

#include <cmath>
#include <cstddef>
#include <stdexcept>

#include "app/Operations.h"
#include "app/Recorder.h"
#include "app/State.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/LocalClock.h"
#include "engine/TextOut.h"
#include "foundation/GameData.h"

namespace tf::app {

namespace {
std::string SecondsText(double s) {
  return NumberText(s);
}
}  // namespace

ScriptRunner::ScriptRunner(std::vector<Command> commands, double dt, TextOut& out, bool autoplay, bool window)
    : commands_(std::move(commands)), dt_(dt), out_(out), autoplay_(autoplay), window_(window) {}

void ScriptRunner::Append(std::vector<Command> more) {
  // The commands already run are let go (the one under way, a wait, stays
  // first), so that a long session fed a few commands at a time (the page's
  // automation) holds only those still to come.
  commands_.erase(commands_.begin(), commands_.begin() + static_cast<std::ptrdiff_t>(pc_));
  // Index 0 is now the command the cursor stood on, so waitStarted_ and waitFrames_ still belong
  // to it and are kept. With pc_ at 2 of 3 commands, the third becomes the first and the new ones
  // follow it.
  pc_ = 0;
  for (Command& c : more) commands_.push_back(std::move(c));
}

std::vector<std::string> ScriptRunner::TakeScreenshotRequests() {
  std::vector<std::string> paths;
  // The swap empties the member, so each request is handed out once and HasScreenshotRequest turns
  // false.
  paths.swap(screenshots_);
  return paths;
}

void ScriptRunner::RunDueCommands() {
  while (pc_ < commands_.size() && !quit_) {
    const Command& c = commands_[pc_];
    // Even a wait of zero seconds stops here: Waiting counts one frame per call, so calling it
    // between frames would shorten the wait.
    if (c.kind == CommandKind::Wait || c.kind == CommandKind::WaitUntil) return;
    Execute(c);
    // Moved on only after Execute returns, so a command that throws is still the current one.
    ++pc_;
  }
}

// Runs the commands due before this frame (until a wait that is not over).
void ScriptRunner::BeforeFrame() {
  RunCommands();
  // The bot comes after the commands, so an autoplay command takes effect in its own frame.
  if (autoplay_) bot_.BeforeFrame();
}

void ScriptRunner::RunCommands() {
  // Released before the commands run, so what a gesture queues in this frame starts in the next
  // one at the earliest.
  if (!followUps_.empty()) {
    followUps_.front()();
    followUps_.pop_front();
  }
  while (pc_ < commands_.size() && !quit_) {
    const Command& c = commands_[pc_];
    if (c.kind == CommandKind::Wait || c.kind == CommandKind::WaitUntil) {
      if (!Waiting(c)) return;
      ++pc_;
      continue;
    }
    Execute(c);
    ++pc_;
  }
}

long ScriptRunner::Frames(double seconds) const {
  // Rounds to the nearest frame: 0.5 s at a step of 1/60 s is 30 frames, and a wait under half a
  // step is none.
  return std::lround(seconds / dt_);
}

// True once the wait is over.
bool ScriptRunner::Waiting(const Command& c) {
  if (!waitStarted_) {
    waitStarted_ = true;
    waitFrames_ = 0;
  }
  if (c.kind == CommandKind::Wait) {
    // Gives false once for each frame to wait. For 2 frames the calls answer false, false, true,
    // so the next command runs two frames after the one before the wait.
    if (waitFrames_ < Frames(c.seconds)) {
      ++waitFrames_;
      return false;
    }
  } else {
    const std::string state = PlayerStateName();
    if (state != c.text) {
      // The state is compared before the time, so reaching it on the last frame still counts, and
      // a timeout of 0 means a single check.
      if (waitFrames_ >= Frames(c.seconds)) {
        throw ScriptStop{"script:" + std::to_string(c.line) + ": wait-until " + c.text + " timed out after " +
                         SecondsText(c.seconds) + " s (the player is " + (state.empty() ? "not in the game" : state) +
                         ")"};
      }
      ++waitFrames_;
      return false;
    }
  }
  waitStarted_ = false;
  return true;
}

void ScriptRunner::Execute(const Command& c) {
  InputState& input = Engine::Current().Input();
  switch (c.kind) {
    case CommandKind::Tap: InjectTap(followUps_); break;
    case CommandKind::Jump: InjectSwipeUp(followUps_); break;
    case CommandKind::Touch: input.InjectTouch(0, c.phase, {c.x, c.y}); break;
    case CommandKind::Mouse: input.InjectMouseDown(c.button, input.mousePosition()); break;
    case CommandKind::Click:
      // Delivered through the interface's ray-caster at the frame's input step.
      input.InjectMouseDown(0, {c.x, c.y});
      break;
    case CommandKind::Call: {
      const Operation* op = Operations::Find(c.text);
      if (!op) throw ScriptStop{"script:" + std::to_string(c.line) + ": no operation " + c.text};
      Component* target = Operations::FirstActive(op->className);
      if (!target)
        throw ScriptStop{"script:" + std::to_string(c.line) + ": no active " + op->className + " for " + c.text};
      if (const std::string why = Operations::Refusal(*op, *target, c.argument); !why.empty()) {
        const std::string arg = c.argument.empty() ? "" : " " + Printable(c.argument);
        throw ScriptStop{"script:" + std::to_string(c.line) + ": call " + c.text + arg + ": " + why};
      }
      // Recorded only once the lookups and the refusal check have passed, and before the operation
      // can change the game.
      RecordCall(c.text, c.argument);
      op->run(*target, c.argument);
      break;
    }
    case CommandKind::Pause: Application::NotifyPause(true); break;
    case CommandKind::Resume: Application::NotifyPause(false); break;
    // Both loops test this flag, so the commands after a quit stay in the list and TakeRemaining
    // can hand them on.
    case CommandKind::Quit: quit_ = true; break;
    case CommandKind::Date: {
      const LocalTime t = *LocalClock::Parse(c.text);
      RecordDate(t);
      LocalClock::Set(t);
      break;
    }
    case CommandKind::Platform: break;  // applied before the game starts
    case CommandKind::Autoplay: autoplay_ = c.on; break;
    case CommandKind::State:
      // What a state line shows is on storage: a game killed after it has
      // lost nothing it showed.
      GameData::SavePending();
      out_ << StateJson() << '\n';
      out_.Flush();
      break;
    case CommandKind::Screenshot:
      if (!window_)
        throw ScriptStop{"script:" + std::to_string(c.line) + ": screenshots need a window (not --headless)"};
      screenshots_.push_back(c.text);
      break;
    // The loops deal with waits themselves and do not pass them here.
    case CommandKind::Wait:
    case CommandKind::WaitUntil: break;
  }
}

std::vector<Command> ScriptRunner::TakeRemaining() {
  std::vector<Command> rest(commands_.begin() + static_cast<long>(pc_), commands_.end());
  commands_.clear();
  pc_ = 0;
  // Otherwise a first wait appended later would inherit the frames already counted for the old
  // one.
  waitStarted_ = false;
  return rest;
}

}  // namespace tf::app
