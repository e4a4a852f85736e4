// Asynchronous additive loading, the active scene, unloading, DontDestroyOnLoad.
#include <gmock/gmock.h>

#include "support/EngineTest.h"

namespace tf::test {
namespace {

using ::testing::ElementsAre;

class Scenes : public ::testing::Test {
 protected:
  // A scene's build index is its place in this list: Boot is 0, Game is 1. The builders write to
  // the fixture's log through the captured pointer.
  Scenes() {
    SceneManager::SetBuildList({
        {"Boot", [this](Scene& s) { s.CreateObject("boot").AddComponent<HookLog>(log, "boot"); }},
        {"Game", [this](Scene& s) { s.CreateObject("game").AddComponent<HookLog>(log, "game"); }},
    });
  }
  std::vector<std::string> log;  // outlives the engine, whose teardown runs the hooks left
  Engine engine;
};

// The first frame gets boot's Start out of the way, so the log holds only what the load causes.
// Until the next frame the operation is not done and the scene can't be found; then the callback
// comes after Awake and OnEnable but before Start.
TEST_F(Scenes, AdditiveLoadCompletesOnALaterFrameAfterItsObjectsWake) {
  SceneManager::LoadScene(0);
  engine.RunFrame();
  log.clear();
  AsyncOperation& op = SceneManager::LoadSceneAsync(1, LoadSceneMode::Additive);
  op.completed.push_back([this](AsyncOperation&) { log.push_back("completed"); });
  EXPECT_FALSE(op.isDone);
  EXPECT_EQ(SceneManager::GetSceneByBuildIndex(1), nullptr);

  engine.RunFrame();
  EXPECT_TRUE(op.isDone);
  EXPECT_THAT(log, ElementsAre("game.Awake", "game.OnEnable", "completed", "game.Start", "boot.Update", "game.Update",
                               "boot.LateUpdate", "game.LateUpdate"));
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 0);  // loading does not change the active scene
}

TEST_F(Scenes, UnloadDestroysTheScenesObjectsButNotThePersistentOnes) {
  Scene& boot = SceneManager::LoadScene(0);
  SceneManager::LoadSceneAsync(1, LoadSceneMode::Additive);
  engine.RunFrame();
  GameObject& keeper = boot.CreateObject("keeper");
  SceneManager::DontDestroyOnLoad(keeper);
  ASSERT_TRUE(SceneManager::SetActiveScene(*SceneManager::GetSceneByBuildIndex(1)));
  log.clear();
  // Boot's object is disabled before the first frame's updates, so it gets none, but OnDestroy
  // comes only after that frame's LateUpdate. The keeper logs nothing and is looked up by name
  // instead.
  SceneManager::UnloadSceneAsync(0);
  engine.RunFrames(2);
  EXPECT_THAT(log, ElementsAre("boot.OnDisable", "game.Update", "game.LateUpdate", "boot.OnDestroy", "game.Update",
                               "game.LateUpdate"));
  EXPECT_EQ(SceneManager::GetSceneByBuildIndex(0), nullptr);
  EXPECT_EQ(GameObject::Find("keeper"), &keeper);
  EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 1);
}

// The error comes from the call itself, without waiting for a frame.
TEST_F(Scenes, IndexOutsideTheBuildListIsAnError) {
  EXPECT_THROW(SceneManager::LoadSceneAsync(4), std::out_of_range);
}

}  // namespace
}  // namespace tf::test
