// Templates of the run: path tiles (plain, gap, spike), the gem explosion
// and the landing puff; the score pop-up; and the skins below the cube.
// Made once per engine.
#pragma once

#include <memory>

#include "engine/Assets.h"
#include "foundation/CanvasPooledObject.h"
#include "foundation/PooledObject.h"
#include "level/TileControllers.h"
#include "player/PlayerController.h"

namespace tf::content {

struct RunTemplates {
  DefaultTileController* tile;
  DefaultTileController* gap;
  DefaultTileController* spikeTile;
  PooledObject* gemExplosion;
  PooledObject* landingPuff;
};

// The tiles share `tileMaterial`.
RunTemplates MakeRunTemplates(const std::shared_ptr<Material>& tileMaterial);

// The "+n" pop-up of a gem pick-up.
CanvasPooledObject* MakePlusScoreTemplate();

// Gives `tile` the collider, mesh and tag every tile has.
void DressTile(GameObject& tile, const std::shared_ptr<Material>& tileMaterial);

// One object per skin below `cube`, in store order, each built from its
// pieces with its animation; only the plain cube is shown at first. Fills
// the controller's skin list and its magic cube mesh.
void BuildSkins(GameObject& cube, PlayerController& controller, PooledObject* landingParticle);

}  // namespace tf::content
