// A player's tap and upward swipe as injected input: on the touch build a
// touch over several frames (its later phases queued for the frames that
// follow), on the mouse build a button going down.
#pragma once

#include <deque>

#include "engine/Function.h"

namespace tf::app {

using FrameQueue = std::deque<Function<void()>>;  // one entry runs before each later frame

void InjectTap(FrameQueue& later);
void InjectSwipeUp(FrameQueue& later);
// Frames until the gesture has reached the game.
int GestureFrames();

}  // namespace tf::app
