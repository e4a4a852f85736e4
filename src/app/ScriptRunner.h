// Runs the automation script frame by frame: the commands due before a
// frame run at its start, before its input is read; waits count frames of
// the fixed step; the bot plays while autoplay is on.
#pragma once

#include <string>
#include <vector>

#include "app/Bot.h"
#include "app/Gestures.h"
#include "app/Script.h"
#include "engine/TextOut.h"

namespace tf::app {

// A script that cannot go on (exit status 3).
struct ScriptStop {
  std::string message;
};

class ScriptRunner {
 public:
  // `window` tells whether screenshots can be taken.
  ScriptRunner(std::vector<Command> commands, double dt, TextOut& out, bool autoplay, bool window);

  // More commands after the ones given (the page's automation adds them one at a time).
  void Append(std::vector<Command> more);

  bool HasScreenshotRequest() const { return !screenshots_.empty(); }
  // The screenshots the script asked for in this frame, in order (each one a
  // file to write this frame to).
  std::vector<std::string> TakeScreenshotRequests();

  bool Finished() const { return pc_ >= commands_.size() && followUps_.empty(); }
  bool QuitRequested() const { return quit_; }

  // Runs the commands due before this frame (until a wait that is not over);
  // throws ScriptStop when the script cannot go on.
  void BeforeFrame();
  // Runs the commands that are due now, outside a frame's start (the page's
  // automation, between frames); a wait stays pending for the next frames.
  void RunDueCommands();
  // The commands not yet run (a wait under way starts again), and none left here.
  std::vector<Command> TakeRemaining();

 private:
  void RunCommands();
  long Frames(double seconds) const;
  bool Waiting(const Command& c);
  void Execute(const Command& c);

  std::vector<Command> commands_;
  size_t pc_ = 0;
  double dt_;
  TextOut& out_;
  bool waitStarted_ = false;
  long waitFrames_ = 0;
  bool quit_ = false;
  FrameQueue followUps_;  // input of later frames (a tap's end)
  bool autoplay_;
  bool window_;
  std::vector<std::string> screenshots_;
  Bot bot_;
};

}  // namespace tf::app
