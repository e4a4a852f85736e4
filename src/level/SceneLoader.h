// The start-up scene's loader: loads the game's scenes (1 to 3) next to
// it, starts the game music, waits until all are loaded (at least two
// seconds), fades its cover in, and a second later makes scene 1 active,
// unloads its own scene and announces the end of loading.
#pragma once

#include "engine/Animator.h"
#include "engine/Behaviour.h"

namespace tf {

class SceneLoader : public Behaviour {
 public:
  const char* ClassName() const override { return "SceneLoader"; }
  static constexpr int SCENE_MAX = 4;
  static constexpr int SCENES_TO_LOAD = 3;
  static constexpr const char* WINDOW_IN = "WindowIn";

  Handle<Animator> blockPanelAnimator;

  void Start() override;
  static void EndLoading();
  int currentLoadedScenes() const { return currentLoadedScenes_; }

 private:
  void LoadAllScene();
  Routine CheckForCompleted();
  int currentLoadedScenes_ = 0;
};

}  // namespace tf
