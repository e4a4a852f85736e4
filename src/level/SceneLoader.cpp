/*
 * Brings up the game in a chain of delayed steps: each finished load raises a counter, and a
 * routine polls it before the cover plays and the scenes are switched.
 */
#include "level/SceneLoader.h"

#include "device/InGameSoundManager.h"
#include "engine/Scene.h"
#include "foundation/BehaviourExtensions.h"
#include "foundation/GameEvents.h"
#include "foundation/MainAssets.h"

namespace tf {

void SceneLoader::Start() {
  LoadAllScene();
  BehaviourExtensions::CallWithDelay(
      *this, [this] { StartRoutine(CheckForCompleted()); }, 2.0f);
  BehaviourExtensions::CallActionNextFrame(
      *this, [] { InGameSoundManager::PlayMusic(Music::Game, MainAssets::I().soundSettings->gameMusic); });
}

void SceneLoader::LoadAllScene() {
  for (int index = 1; index < SCENE_MAX; ++index) {
    AsyncOperation& op = SceneManager::LoadSceneAsync(index, LoadSceneMode::Additive);
    op.completed.push_back([this](AsyncOperation&) { ++currentLoadedScenes_; });
  }
}

// First checked two seconds after Start, then every three: loads done at 2.5 seconds are noticed
// at 5.
Routine SceneLoader::CheckForCompleted() {
  while (currentLoadedScenes_ < SCENES_TO_LOAD) co_await WaitForSeconds(3);
  blockPanelAnimator->Play(WINDOW_IN);
  BehaviourExtensions::CallWithDelay(
      *this, [] { EndLoading(); }, 1.0f);
}

void SceneLoader::EndLoading() {
  // Done before scene 0 is unloaded, so the scene being removed is no longer the active one.
  if (Scene* game = SceneManager::GetSceneByBuildIndex(1)) SceneManager::SetActiveScene(*game);
  SceneManager::UnloadSceneAsync(0);
  GameEvents::LoadingEndEvent.Invoke();
}

}  // namespace tf
