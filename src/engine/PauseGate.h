// When a window host's game is paused, and what ends the pause. The game
// pauses when its window or page goes away (focus lost, minimised, hidden,
// frozen) or when the player asks (Escape); it goes on only when the player
// says so: once the host is back, the next press (a click, a tap, a key
// that taps) ends the pause and does nothing else, so it never reaches a
// control under the veil.
#pragma once

namespace tf {

class PauseGate {
 public:
  // The host went away or came back; coming back alone ends no pause.
  void SetAway(bool away) {
    away_ = away;
    if (away) paused_ = true;
  }
  // The player asks for a pause.
  void Request() { paused_ = true; }
  // A press while paused is swallowed (true); once the host is back it ends
  // the pause. A press while the game runs is the game's (false).
  bool Swallows() {
    if (!paused_) return false;
    if (!away_) paused_ = false;
    return true;
  }
  bool paused() const { return paused_; }
  // The rule of a window's frame time, for every host that measures it:
  // time does not run while the game is paused, nor jumps after a stall.
  static constexpr double MAX_FRAME_TIME = 0.1;  // seconds
  double FrameTime(double measured) const {
    if (paused_) return 0;
    return measured < MAX_FRAME_TIME ? measured : MAX_FRAME_TIME;
  }
  // The change the game has not been told of yet: +1 pause, -1 resume, 0 none.
  int TakeChange() {
    if (paused_ == told_) return 0;
    told_ = paused_;
    return paused_ ? 1 : -1;
  }

 private:
  bool away_ = false;
  bool paused_ = false;
  bool told_ = false;
};

}  // namespace tf
