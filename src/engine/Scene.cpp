/*
 * Keeps a scene's root objects and moves roots into the persistent scene; the other scene-manager
 * calls go to the current engine. New and moved roots both enter through Adopt, which takes
 * ownership.
 */
#include "engine/Scene.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace tf {

// Roots go one at a time, last added first; a vector's own destructor promises no order.
Scene::~Scene() {
  while (!roots_.empty()) roots_.pop_back();
}

GameObject& Scene::CreateObject(std::string objectName) {
  return Adopt(std::make_unique<GameObject>(std::move(objectName)));
}

GameObject& Scene::Adopt(std::unique_ptr<GameObject> root) {
  // Taken before the move below, which leaves `root` null.
  GameObject& ref = *root;
  root->parent_ = nullptr;
  root->transform_.Invalidate();
  root->SetSceneRecursive(this);
  roots_.push_back(std::move(root));
  // Comes last, so the active state is worked out with the new parent, scene and ownership in
  // place.
  ref.RefreshActive();
  return ref;
}

void SceneManager::SetBuildList(std::vector<SceneDef> scenes) {
  Engine::Current().SetBuildList(std::move(scenes));
}
int SceneManager::sceneCountInBuildSettings() {
  return Engine::Current().BuildListSize();
}
Scene& SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  return Engine::Current().LoadSceneNow(buildIndex, mode);
}
AsyncOperation& SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  return Engine::Current().RequestLoad(buildIndex, mode);
}
AsyncOperation& SceneManager::UnloadSceneAsync(int buildIndex) {
  return Engine::Current().RequestUnload(buildIndex);
}
Scene* SceneManager::GetActiveScene() {
  return Engine::Current().ActiveScene();
}
bool SceneManager::SetActiveScene(Scene& scene) {
  // A scene that is not loaded is refused and the active scene stays as it was.
  if (!scene.isLoaded()) return false;
  Engine::Current().SetActiveScene(scene);
  return true;
}
Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) {
  return Engine::Current().SceneByBuildIndex(buildIndex);
}
int SceneManager::sceneCount() {
  return Engine::Current().LoadedSceneCount();
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
  // Only roots move; a child goes with its root, as in other engines.
  GameObject* root = &object;
  while (root->parent()) root = root->parent();
  Scene& persistent = Engine::Current().PersistentScene();
  if (root->scene() == &persistent) return;
  // A root outside every scene, such as a template, is left where it is.
  if (root->scene()) {
    persistent.Adopt(root->Detach());
  }
}

}  // namespace tf
