// The build list: scene 0 starts the game, scenes 1 to 3 hold it.
#include "content/Content.h"
#include "platform/Behaviour.h"
#include "platform/GameObject.h"

namespace tf {

namespace {

// Brings up the game's scenes (1 to 3) additively and makes scene 1 the
// active one, then lets the start-up scene go.
class StartUp : public Behaviour {
 public:
  const char* ClassName() const override { return "StartUp"; }
  void Start() override {
    for (int index = 1; index <= 3; ++index) {
      AsyncOperation& op = SceneManager::LoadSceneAsync(index, LoadSceneMode::Additive);
      op.completed.push_back([this](AsyncOperation&) { OneLoaded(); });
    }
  }

 private:
  void OneLoaded() {
    if (++loaded_ < 3) return;
    if (Scene* game = SceneManager::GetSceneByBuildIndex(1)) SceneManager::SetActiveScene(*game);
    SceneManager::UnloadSceneAsync(0);
  }
  int loaded_ = 0;
};

void BuildStartUpScene(Scene& scene) { scene.CreateObject("StartUp").AddComponent<StartUp>(); }
void BuildGameScene(Scene& scene) { scene.CreateObject("Game"); }
void BuildInterfaceScene(Scene& scene) { scene.CreateObject("Interface"); }
void BuildStoreScene(Scene& scene) { scene.CreateObject("Store"); }

}  // namespace

std::vector<SceneDef> BuildList() {
  return {{"StartUp", BuildStartUpScene}, {"Game", BuildGameScene}, {"Interface", BuildInterfaceScene},
          {"Store", BuildStoreScene}};
}

void InstallContent() {
  RegisterResources();
  SceneManager::SetBuildList(BuildList());
}

}  // namespace tf
