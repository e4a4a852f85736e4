// The tiles a path has laid so far, as the tests that compare paths read
// them: each active tile of the tile pools with its step number along the
// path (each step goes forward, +z, or left, -x, so z - x counts the steps),
// its place, whether it carries spikes, and its gem.
#pragma once

#include <cmath>

#include "engine/GameObject.h"
#include "level/TileControllers.h"

namespace tf::test {

struct LaidTile {
  long step;
  Vector3 at;
  bool spikes;
  int gem;  // 0 a diamond, 1 a ruby, -1 none
};

template <class Visit>
void ForEachLaidTile(Visit&& visit) {
  for (const char* pool : {"Tile Pool", "SpikeTile Pool"}) {
    GameObject* p = GameObject::Find(pool);
    if (!p) continue;
    for (const auto& child : p->children()) {
      if (!child->activeSelf()) continue;
      const Vector3 at = child->GetComponent<DefaultTileController>()->targetPos();
      GameObject* diamond = child->FindChild("Diamond");
      GameObject* ruby = child->FindChild("Ruby");
      const int gem = diamond && diamond->activeSelf() ? 0 : ruby && ruby->activeSelf() ? 1 : -1;
      visit(LaidTile{std::lround((at.z - at.x) / 6), at, child->FindChild("Spikes") != nullptr, gem});
    }
  }
}

}  // namespace tf::test
