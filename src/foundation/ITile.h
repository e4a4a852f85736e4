// What the player and the path generator see of a tile: it can be told to
// fall, and it gives the points where the next tile goes.
#pragma once

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace tf {

class ITile {
 public:
  virtual ~ITile() = default;
  virtual void StartFall() = 0;                            // does nothing while already falling
  virtual Vector3 GetAnchorForIndex(int index) const = 0;  // 0 left (-x), 1 forward (+z)
};

// The tile component on `object`, or null.
ITile* FindTile(GameObject& object);

}  // namespace tf
