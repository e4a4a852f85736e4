// Scenes and their loading: a build list of scene builders by index,
// asynchronous additive loads that complete on a later frame, the active
// scene (where new objects go), unloading, and the scene that is never
// unloaded (DontDestroyOnLoad).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Function.h"

namespace tf {

class GameObject;

class Scene {
 public:
  Scene(int buildIndex, std::string name) : buildIndex_(buildIndex), name_(std::move(name)) {}
  ~Scene();

  int buildIndex() const { return buildIndex_; }
  const std::string& name() const { return name_; }
  bool isLoaded() const { return loaded_; }
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

  GameObject& CreateObject(std::string name);
  GameObject& Adopt(std::unique_ptr<GameObject> root);

 private:
  friend class Engine;
  friend class GameObject;
  int buildIndex_;
  std::string name_;
  bool loaded_ = false;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

struct SceneDef {
  std::string name;
  Function<void(Scene&)> build;
  // An asynchronous load takes at least this long (game seconds); a slow
  // device's loads, for tests of what waits for them.
  double loadSeconds = 0;
};

struct AsyncOperation {
  bool isDone = false;
  float progress = 0;
  std::vector<Function<void(AsyncOperation&)>> completed;
};

enum class LoadSceneMode { Single, Additive };

class SceneManager {
 public:
  static void SetBuildList(std::vector<SceneDef> scenes);
  static int sceneCountInBuildSettings();
  // Builds and activates the scene at once (start-up and tests).
  static Scene& LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  // Completes at step 3 of a later frame: objects wake, then `completed` runs.
  static AsyncOperation& LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Additive);
  static AsyncOperation& UnloadSceneAsync(int buildIndex);
  static Scene* GetActiveScene();
  static bool SetActiveScene(Scene& scene);
  static Scene* GetSceneByBuildIndex(int buildIndex);
  static int sceneCount();  // loaded scenes, without the persistent one
  static void DontDestroyOnLoad(GameObject& root);
};

}  // namespace tf
