// Whole runs of the real game, headless: what a player sees and loses.
#include <gmock/gmock.h>

#include "device/InGameSoundManager.h"
#include "foundation/GameEvents.h"
#include "foundation/PlayerEvents.h"
#include "progress/ButtonLook.h"
#include "support/GameTest.h"

namespace tf::test {
namespace {

using ::testing::Contains;
using ::testing::Not;

// The first steps of the path, drawn from set values: the two plain tiles
// every new run opens with (z 6 and 12) and one more at z 18, a one-tile gap
// (or spike tile) at z 24, then a straight line.
void QueueStraightPathWith(TileType hazard) {
  for (int i = 0; i < 3; ++i) Random::QueueValues({0.5f, 0.9f, 0.9f});
  Random::QueueValues({0.9f, hazard == TileType::Empty ? 0.9f : 0.2f, 0.9f});  // hazard at z 24, tile at z 30
  for (int i = 0; i < 12; ++i) Random::QueueValues({0.5f, 0.9f, 0.9f});
}

constexpr double kToTheHazard = 2.7;  // seconds of sliding from the start tile onto the hazard at z 24

class Run : public GameTest {
 protected:
  Run() { QueueStraightPathWith(TileType::Empty); }
};

TEST_F(Run, FirstStartShowsHowToPlayAndTheSecondStartsPlay) {
  Seconds(2.9);
  EXPECT_THAT(Panels(), Contains("Block"));  // loading
  Seconds(0.3);
  EXPECT_THAT(Panels(), Contains("Menu"));
  EXPECT_THAT(Panels(), Not(Contains("Block")));
  Menu().StartGameButton("Menu");
  Frames(1);
  EXPECT_THAT(Panels(), Contains("HowToPlay"));
  EXPECT_EQ(Player().playerState(), PlayerState::Waiting);
  EXPECT_EQ(Game().runsStarted(), 0);
  Menu().StartGameButton("HowToPlay");
  Frames(1);
  EXPECT_EQ(Player().playerState(), PlayerState::Alive);
  EXPECT_THAT(Panels(), Contains("InGame"));
  EXPECT_EQ(Game().runsStarted(), 1);
}

TEST_F(Run, ASwipeJumpsTheGapAndTheLandingDropsTheTileAndGrowsThePath) {
  StartRun();
  int spawned = 0;
  GameEvents::SpawnTileEvent.AddListener([&spawned] { ++spawned; });
  SlideTo(17.5f);
  Swipe();
  EXPECT_EQ(Player().playerState(), PlayerState::Jumping);
  Seconds(0.8);
  EXPECT_GT(Player().transform().position().y, PlayerMovement::RESTING_HEIGHT);  // over the gap
  const int before = spawned;
  Seconds(0.5);
  ASSERT_EQ(Player().playerState(), PlayerState::Alive);
  EXPECT_NEAR(Player().transform().position().z, 30, 3);  // on the tile after the gap
  EXPECT_FLOAT_EQ(Player().transform().position().y, PlayerMovement::RESTING_HEIGHT);
  ASSERT_NE(TileAt(0, 30), nullptr);
  EXPECT_TRUE(TileAt(0, 30)->isFalling());
  EXPECT_EQ(spawned, before + 1);
}

TEST_F(Run, SlidingIntoTheGapIsADeathByFalling) {
  StartRun();
  Seconds(kToTheHazard);
  EXPECT_EQ(Player().playerState(), PlayerState::Dead);
  EXPECT_EQ(Game().deaths(), 1);
  EXPECT_LT(Player().transform().position().y, 0);  // falling away
  EXPECT_THAT(Panels(), Contains("Restart"));
  EXPECT_TRUE(StaticGameController::CanContinue());
}

class SpikeRun : public GameTest {
 protected:
  SpikeRun() { QueueStraightPathWith(TileType::Spike); }
};

TEST_F(SpikeRun, SlidingOntoSpikesKillsWhereTheCubeIs) {
  StartRun();
  Seconds(kToTheHazard);
  ASSERT_EQ(Player().playerState(), PlayerState::Dead);
  const Vector3 at = Player().transform().position();
  EXPECT_FLOAT_EQ(at.y, PlayerMovement::RESTING_HEIGHT);  // not a fall
  EXPECT_GT(at.z, 20.5f);
  Seconds(1);
  EXPECT_EQ(Player().transform().position(), at);
}

TEST_F(SpikeRun, ASpikeDeathMidJumpFreezesTheCubeInTheAir) {
  StartRun();
  SlideTo(17.5f);
  Swipe();
  Seconds(0.4);
  PlayerEvents::PlayerDeadEvent.Invoke(PlayerDeathType::Spike);
  const Vector3 at = Player().transform().position();
  Seconds(1);
  EXPECT_EQ(Player().playerState(), PlayerState::Dead);
  EXPECT_EQ(Player().transform().position(), at);
  EXPECT_GT(at.y, PlayerMovement::RESTING_HEIGHT);
  EXPECT_THAT(Panels(), Contains("Restart"));
}

TEST_F(Run, ATapTurnsTheCube) {
  StartRun();
  Tap();
  EXPECT_EQ(Player().playerDirection(), PlayerDirection::Left);
  Seconds(0.3);
  EXPECT_NEAR(Player().cubeReference->transform().localEulerAngles().y, 270, 1e-3);
  EXPECT_LT(Player().transform().position().x, 0);
}

class TouchRun : public GameTest {
 protected:
  TouchRun() : GameTest({}, RuntimePlatform::Android) { QueueStraightPathWith(TileType::Empty); }
};

TEST_F(TouchRun, TapAndSwipeOnTheTouchBuild) {
  StartRun();
  Tap();
  EXPECT_EQ(Player().playerDirection(), PlayerDirection::Left);
  Tap();
  EXPECT_EQ(Player().playerDirection(), PlayerDirection::Forward);
  Swipe();
  EXPECT_EQ(Player().playerState(), PlayerState::Jumping);
}

class AutoRun : public GameTest {
 protected:
  AutoRun() { autoplay = true; }
};

TEST_F(AutoRun, ScoreTicksAndTheSpeedRisesWithIt) {
  StartRun();
  Seconds(10);
  ASSERT_EQ(Game().deaths(), 0);
  const int score = FrontUIController::CurrentScore();
  EXPECT_NEAR(score, 21, 1);  // one point every half second from the start
  EXPECT_NEAR(Player().currentSpeed(), 10 + 0.05f * score, 1e-3);
  GameEvents::UpdateSpeedEvent.Invoke(100);
  EXPECT_FLOAT_EQ(Player().currentSpeed(), 20);
  GameEvents::UpdateSpeedEvent.Invoke(-100);
  EXPECT_FLOAT_EQ(Player().currentSpeed(), 0);
}

TEST_F(AutoRun, HardcoreModeComesGoesAndEndsAtADeath) {
  StartRun();
  Game().hardcoreModeProbability = -1;  // every check starts it
  Seconds(24.9);
  EXPECT_FALSE(Game().hardcoreActivated());
  Seconds(0.2);  // the first check: 15 s safe time + 10 s
  ASSERT_TRUE(Game().hardcoreActivated());
  EXPECT_TRUE(GameObject::Find("HardcoreParticles"));
  EXPECT_EQ(InGameSoundManager::PlayingMusic(), Music::Hardcore);
  Seconds(10);
  EXPECT_FALSE(Game().hardcoreActivated());
  EXPECT_FALSE(GameObject::Find("HardcoreParticles"));
  EXPECT_EQ(InGameSoundManager::PlayingMusic(), Music::Game);

  Seconds(25);  // the next check, 15 s + 10 s after the end
  ASSERT_TRUE(Game().hardcoreActivated());
  PlayerEvents::PlayerDeadEvent.Invoke(PlayerDeathType::Fall);
  EXPECT_FALSE(Game().hardcoreActivated());
  EXPECT_FALSE(GameObject::Find("HardcoreParticles"));
  EXPECT_EQ(InGameSoundManager::PlayingMusic(), Music::Game);
  Seconds(0.1);
  EXPECT_EQ(Game().RunningRoutineCount(), 0);  // the pending end of hardcore mode is gone
}

const PrefMap kTwoLives{
    {"GameDataInitialized", 1},
    {"GameData", std::string(R"({"skinIndex":0,"maxScore":500,"lifeAmount":2,"jewelsAmount":[5,1]})")}};

// Without a life the continue button is dimmed, and a press shakes it and
// asks nothing.
TEST_F(Run, WithoutALifeTheContinueIsDimmedAndAPressShakesIt) {
  StartRun();
  Seconds(kToTheHazard);
  ASSERT_EQ(Player().playerState(), PlayerState::Dead);
  Seconds(1);
  GameObject* cont = GameObject::Find("ContinuePanel");
  ASSERT_NE(cont, nullptr);
  EXPECT_TRUE(cont->GetComponent<ButtonLook>()->dimmed());
  Engine::Current().Input().InjectMouseDown(0, {270, 405});  // on CONTINUE
  Frames(1);
  EXPECT_TRUE(cont->GetComponent<Animator>()->IsTriggerSet("Shake") ||
              cont->GetComponent<Animator>()->CurrentState()->name == "Shake");
  Seconds(0.5);
  EXPECT_THAT(Panels(), Contains("Restart"));
  EXPECT_TRUE(GameObject::Find("TapToPlay")->activeInHierarchy());  // no question took its place
}

class Continue : public GameTest {
 protected:
  Continue() : GameTest(kTwoLives) { QueueStraightPathWith(TileType::Empty); }
};

TEST_F(Continue, ALifeContinuesOnceAndARestartStartsAfresh) {
  StartRun();
  Seconds(kToTheHazard);
  ASSERT_EQ(Player().playerState(), PlayerState::Dead);
  const int score = FrontUIController::CurrentScore();
  const float speed = Player().currentSpeed();
  EXPECT_EQ(GameObject::Find("Lives")->GetComponent<Text>()->text, "x2");
  EXPECT_FALSE(GameObject::Find("ContinuePanel")->GetComponent<ButtonLook>()->dimmed());

  RestartPanel().ContinueQuestion();
  EXPECT_EQ(GameObject::Find("Description")->GetComponent<Text>()->text, "WANT TO USE A LIFE TO CONTINUE?");
  RestartPanel().Spend();
  Frames(1);
  EXPECT_EQ(GameData::GetSerializedInstance().lifeAmount, 1);
  EXPECT_FALSE(StaticGameController::CanContinue());
  EXPECT_EQ(Player().playerState(), PlayerState::Waiting);
  EXPECT_EQ(Player().playerDirection(), PlayerDirection::Left);
  EXPECT_EQ(Player().transform().position(), Vector3(-6, PlayerMovement::RESTING_HEIGHT, 0));
  EXPECT_EQ(FrontUIController::CurrentScore(), score);
  EXPECT_FLOAT_EQ(Player().currentSpeed(), speed);
  EXPECT_THAT(Panels(), Contains("Menu"));
  EXPECT_EQ(GameObject::Find("TapToPlay")->GetComponent<Text>()->text, "CLICK TO RESTART");
  EXPECT_EQ(GameObject::Find("Logo"), nullptr);
  for (float x : {-6.0f, -12.0f, -18.0f}) {
    DefaultTileController* t = TileAt(x, 0);
    ASSERT_NE(t, nullptr) << x;
    EXPECT_FALSE(t->gameObject().FindChild("Diamond")->activeSelf() || t->gameObject().FindChild("Ruby")->activeSelf());
  }

  Menu().StartGameButton("Menu");
  Frames(1);
  EXPECT_EQ(Player().playerState(), PlayerState::Alive);
  EXPECT_EQ(Player().playerDirection(), PlayerDirection::Left);
  EXPECT_FALSE(StaticGameController::RestartContinue());

  for (int i = 0; i < 30 * 60 && Player().playerState() != PlayerState::Dead; ++i) Frames(1);
  ASSERT_EQ(Player().playerState(), PlayerState::Dead);
  EXPECT_FALSE(GameObject::Find("ContinuePanel"));  // no second continue in this run
  RestartPanel().ContinueQuestion();
  RestartPanel().Spend();  // not reachable, and does nothing either
  EXPECT_EQ(GameData::GetSerializedInstance().lifeAmount, 1);

  RestartPanel().RestartGame();
  Frames(1);
  EXPECT_EQ(FrontUIController::CurrentScore(), 0);
  EXPECT_EQ(Player().transform().position(), Vector3(0, PlayerMovement::RESTING_HEIGHT, 0));
  EXPECT_EQ(Player().playerDirection(), PlayerDirection::Forward);
  EXPECT_FLOAT_EQ(Player().currentSpeed(), 10);
  EXPECT_TRUE(StaticGameController::CanContinue());
  EXPECT_EQ(GameObject::Find("TapToPlay")->GetComponent<Text>()->text, "CLICK TO PLAY");
  EXPECT_NE(GameObject::Find("Logo"), nullptr);
  EXPECT_GT(TilesInUse(), 10);  // the path was laid again from the start tile
}

TEST_F(Run, TheEndOfARunIsSavedWithoutWaitingForAPause) {
  StartRun();
  GameEvents::UpdateSpeedEvent.Invoke(0);
  Seconds(kToTheHazard);
  ASSERT_EQ(Player().playerState(), PlayerState::Dead);
  const int score = FrontUIController::CurrentScore();
  ASSERT_GT(score, 0);
  EXPECT_EQ(PlayerPrefs::GetString("GameData"),
            R"({"skinIndex":0,"maxScore":)" + std::to_string(score) + R"(,"lifeAmount":0,"jewelsAmount":[0,0]})");
}

}  // namespace
}  // namespace tf::test

namespace tf::test {
namespace {

class StartUpLoader : public GameTest {
 protected:
  int ended = 0;
  bool startUpUnloading = false;
  StartUpLoader() {
    GameEvents::LoadingEndEvent.AddListener([this] {
      ++ended;
      startUpUnloading = SceneManager::GetSceneByBuildIndex(0) != nullptr;  // unload started, not finished
    });
  }
  bool Heard(const std::string& clip) const {
    for (const auto& p : audio_->played) {
      if (p.clip == clip) return true;
    }
    return false;
  }
  // The menu is up, the loading panel gone and its closing sound heard.
  void ExpectTheMenu() {
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(startUpUnloading);
    EXPECT_EQ(Panels(), std::vector<std::string>{"Menu"});
    EXPECT_TRUE(Heard("sound" + std::to_string(static_cast<int>(Sound::ButtonPushOut))));
  }
};

TEST_F(StartUpLoader, MusicFirstThenTheCoverAndTheEndOfLoadingAtThreeSeconds) {
  Frames(1);
  EXPECT_EQ(InGameSoundManager::PlayingMusic(), Music::Game);  // at the end of the first frame
  Seconds(2.95);
  EXPECT_EQ(ended, 0);
  EXPECT_EQ(SceneManager::sceneCount(), 4);  // everything loaded already
  Seconds(0.1);
  ExpectTheMenu();
  Frames(2);
  EXPECT_EQ(SceneManager::GetSceneByBuildIndex(0), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 1);
}

class SlowStartUp : public StartUpLoader {
 protected:
  SlowStartUp() {
    std::vector<SceneDef> scenes = BuildList();
    scenes[2].loadSeconds = 4;  // the interface takes four seconds to load
    SceneManager::SetBuildList(scenes);
  }
};

TEST_F(SlowStartUp, WaitsForTheLastSceneAtTheNextCheck) {
  // Checks at 2 s and then every 3 s: the one at 5 s finds all loaded.
  Seconds(5.95);
  EXPECT_EQ(ended, 0);
  Seconds(0.1);
  ExpectTheMenu();
}

}  // namespace
}  // namespace tf::test
