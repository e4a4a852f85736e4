// The bot: plays as a good player would. It starts runs through the menu's
// own operations, turns and jumps by injected input, and restarts through
// the restart panel after a death. It decides only from what a player
// sees: the tiles, gaps and spikes ahead and the cube's position and speed.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "app/Gestures.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace tf {
class Behaviour;
class GameObject;
class PlayerMovement;
struct TemplateDef;
}  // namespace tf

namespace tf::app {

class Bot {
 public:
  Bot();
  // Called before each frame's input is read.
  void BeforeFrame();

 private:
  using Cell = std::pair<int, int>;
  PlayerMovement* Player();
  bool IsSpikeTile(const GameObject& tile);
  void Look(Cell around);
  bool Solid(Cell c) const;
  void Steer();
  void Tap();
  void Jump();

  int cooldownFrames_ = 0;   // after a turn or jump, until it has taken effect
  int menuPauseFrames_ = 0;  // after a menu operation, until its panel is up
  int deadFrames_ = 0;
  FrameQueue followUps_;           // the later phases of a touch
  std::vector<Cell> solid_;        // where tiles stand or are landing near the cube, sorted; kept between frames
  Handle<PlayerMovement> player_;  // found once, not at every frame
  // The tiles among the behaviours, found again only when behaviours come or go.
  struct Tile {
    Handle<Behaviour> behaviour;
    bool first;  // the start tile, else a path tile
    // A path tile's cell, worked out again only when it is placed elsewhere.
    bool cellKnown = false;
    Vector3 cellOf{0, 0, 0};
    Cell cell{0, 0};
  };
  std::vector<Tile> tiles_;
  std::uint64_t tilesRevision_ = ~std::uint64_t{0};
  std::vector<std::pair<const TemplateDef*, bool>> spikeTemplates_;  // which tile templates carry spikes
};

}  // namespace tf::app
