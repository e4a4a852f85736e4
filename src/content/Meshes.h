// The game's meshes, made in code: tiles, spikes, gems, the skins (in pieces
// that their animations move, and whole for the store's pictures), the
// particle and the shadow.
#pragma once

#include <string>
#include <vector>

#include "content/Skins.h"
#include "engine/Math.h"

namespace tf::content {

void RegisterMeshes();

// The magic cube's materials: a name and a colour each.
struct MagicTexture {
  const char* name;
  Color color;
};
const std::vector<MagicTexture>& MagicTextures();

}  // namespace tf::content
