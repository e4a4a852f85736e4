// The state that the automation prints and reports: one JSON object.
#pragma once

#include <string>

namespace tf::app {

// One line of JSON, no newline.
std::string StateJson();
// The player's state name (Waiting, Alive, Jumping, Dead), "" before the game has a player.
std::string PlayerStateName();

}  // namespace tf::app
