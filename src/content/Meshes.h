// The game's meshes, made in code: tiles, spikes, gems, the skins, the
// particle and the shadow.
#pragma once

namespace tf::content {

void RegisterMeshes();

}  // namespace tf::content
