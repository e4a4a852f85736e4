// The game's meshes, made in code: tiles, spikes, gems, the skins (in pieces
// that their animations move, and whole for the store's pictures), the
// particle and the shadow.
#pragma once

#include <string>
#include <vector>

#include "engine/Math.h"

namespace tf::content {

void RegisterMeshes();

// One piece of a skin: an object named `name` showing mesh `mesh` ("" for
// none), hung at `pivot` and turned by `eulerAngles` in the space of its
// parent (the skin, or the piece at index `parent`), so that an animation
// can turn, lift or squash it about there.
struct SkinPiece {
  std::string name;
  std::string mesh;
  Vector3 pivot;
  int parent = -1;
  Vector3 eulerAngles{0, 0, 0};
};

// The magic cube's materials: a name and a colour each.
struct MagicTexture {
  const char* name;
  Color color;
};
const std::vector<MagicTexture>& MagicTextures();

// The pieces of skin `skin` ("Cube", "Chicken", "Dirt", "Rubiks", "Slime",
// "Pumpkin", "MagicCube"), parents before their children; the first piece
// is the body. Registered by RegisterMeshes.
const std::vector<SkinPiece>& SkinPieces(const std::string& skin);

}  // namespace tf::content
