// How the game's sprites look (their shapes and own colours) and the
// meshes its effects are drawn as: the particles of the bursts and embers,
// the ribbons of the falling tiles' trails.
#pragma once

namespace tf::content {

// Registers the sprites' looks and the effects' meshes (once per start-up).
void RegisterLooks();

inline constexpr const char* PARTICLE_MESH = "particle";
inline constexpr const char* SPARKLE_MESH = "sparkle";
inline constexpr const char* PUFF_MESH = "puff";
inline constexpr const char* TRAIL_MESH = "trail";

}  // namespace tf::content
