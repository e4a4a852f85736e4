// The authored game: its resources (the three registries) and its scenes.
// Every authored value lives in this folder.
#pragma once

#include <vector>

#include "engine/Scene.h"

namespace tf {

// Makes the registries known as resources by name (once per process).
void RegisterResources();
// Scene 0, the start-up scene, then the game's scenes 1 to 3.
std::vector<SceneDef> BuildList();
// Both of the above into the current engine.
void InstallContent();

}  // namespace tf
