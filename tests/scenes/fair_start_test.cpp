// A run starts fair, as a player meets it through the screens: nothing
// touches a cube waiting on its start tile, every run opens with resting
// plain ground in the cube's direction, a continue started at the first
// frame the menu takes the tap finds ground, and a death counts once.
#include <gmock/gmock.h>

#include "foundation/PlayerEvents.h"
#include "foundation/StoreEvents.h"
#include "support/GameTest.h"

namespace tf::test {
namespace {

// Window pixels (y up) of the 540x960 screen: the menu's play area, the
// restart panel's continue button and tap-to-restart label, the question's YES.
constexpr Vector2 kPlay{270, 480};
constexpr Vector2 kContinue{270, 405};
constexpr Vector2 kRestart{270, 220};
constexpr Vector2 kYes{180, 450};

const PrefMap kOneLife{
    {"GameDataInitialized", 1},
    {"GameData", std::string(R"({"skinIndex":0,"maxScore":0,"lifeAmount":1,"jewelsAmount":[0,0]})")}};

class SeededRun : public GameTest, public ::testing::WithParamInterface<int> {
 protected:
  SeededRun() : GameTest(kOneLife) {
    Random::InitState(static_cast<std::uint64_t>(GetParam()));
    PlayerEvents::PlayerDeadEvent.AddListener([this](PlayerDeathType) { ++deathEvents; });
    StoreEvents::UpdateGemsEvent.AddListener([this](const UpdateGemsData&) { ++pickUps; });
  }

  void Click(Vector2 at) {
    Engine::Current().Input().InjectMouseDown(0, at);
    Frames(1);
  }
  // Taps the play area at every frame until the menu takes it.
  void StartAtTheFirstChance() {
    for (int i = 0; i < 120 && Player().playerState() == PlayerState::Waiting; ++i) Click(kPlay);
    ASSERT_EQ(Player().playerState(), PlayerState::Alive);
  }
  void SlideUntilDead() {
    for (int i = 0; i < 60 * 60 && Player().playerState() != PlayerState::Dead; ++i) Frames(1);
    ASSERT_EQ(Player().playerState(), PlayerState::Dead);
  }

  // How far resting plain ground runs ahead of the cube, in seconds at its
  // speed: tiles without spikes, resting in place, cell after cell (the
  // tile under the cube has started its fall, which takes a while to begin).
  double PlainSecondsAhead() {
    const Vector3 pos = Player().transform().position();
    const Vector3 dir = Player().directionVector();
    auto plainAt = [](Vector3 cell) {
      auto* start = GameObject::Find("StartTile")->GetComponent<FirstTileController>();
      const Vector3 s = start->transform().position();
      if (s.y == 0 && s.x == cell.x && s.z == cell.z) return true;
      for (const auto& child : GameObject::Find("Tile Pool")->children()) {
        auto* t = child->GetComponent<DefaultTileController>();
        if (child->activeSelf() && t->isResting() && t->transform().position() == Vector3(cell.x, 0, cell.z))
          return true;
      }
      return false;
    };
    Vector3 cell{std::round(pos.x / 6) * 6, 0, std::round(pos.z / 6) * 6};
    if (!plainAt(cell)) return 0;
    while (plainAt(cell + dir * 6.0f)) cell += dir * 6.0f;
    const float end = glm::dot(cell, dir) + 3;  // the far edge of the last plain tile
    return (end - glm::dot(pos, dir)) / Player().currentSpeed();
  }

  int deathEvents = 0;
  int pickUps = 0;
};

class WaitingCube : public SeededRun {};
class FirstChanceStart : public SeededRun {};

// Loading, the menu, a death without input and a restart: the cube waits on
// its start tile while the path flies in around it, and nothing touches it.
TEST_P(WaitingCube, NothingHappensToIt) {
  Seconds(3.5);
  EXPECT_EQ(deathEvents, 0);
  EXPECT_EQ(pickUps, 0);
  EXPECT_EQ(Panels(), std::vector<std::string>{"Menu"});
  Click(kPlay);
  StartAtTheFirstChance();  // past how to play
  SlideUntilDead();
  Seconds(1);
  const int gems = pickUps;
  Click(kRestart);
  Seconds(1.5);
  EXPECT_EQ(Player().playerState(), PlayerState::Waiting);
  EXPECT_EQ(deathEvents, 1);
  EXPECT_EQ(pickUps, gems);
}

// Every start, taken at the first frame the menu allows, opens with at
// least a second of plain ground and lives through it; each death is one
// event and one count.
TEST_P(FirstChanceStart, OpensWithPlainGroundAndADeathCountsOnce) {
  Seconds(3.5);
  Click(kPlay);
  StartAtTheFirstChance();  // past how to play
  EXPECT_EQ(Player().playerDirection(), PlayerDirection::Forward);
  EXPECT_GE(PlainSecondsAhead(), 1.0);
  SlideUntilDead();

  Seconds(1);
  Click(kRestart);
  StartAtTheFirstChance();
  EXPECT_EQ(Player().playerDirection(), PlayerDirection::Forward);
  EXPECT_GE(PlainSecondsAhead(), 1.0);
  Seconds(1);
  EXPECT_NE(Player().playerState(), PlayerState::Dead);
  SlideUntilDead();

  Seconds(1);
  Click(kContinue);
  Seconds(0.5);
  Click(kYes);
  ASSERT_EQ(GameData::GetSerializedInstance().lifeAmount, 0);
  StartAtTheFirstChance();
  EXPECT_EQ(Player().playerDirection(), PlayerDirection::Left);
  EXPECT_GE(PlainSecondsAhead(), 1.0);
  Seconds(1);
  EXPECT_NE(Player().playerState(), PlayerState::Dead);
  SlideUntilDead();

  EXPECT_EQ(deathEvents, 3);
  EXPECT_EQ(Game().deaths(), 3);
}

INSTANTIATE_TEST_SUITE_P(Seeds, WaitingCube, ::testing::Range(1, 201));
INSTANTIATE_TEST_SUITE_P(Seeds, FirstChanceStart, ::testing::Range(1, 101));

class DeadWhileWaiting : public GameTest {};

// Should anything end a run before it starts, a tap on the menu does not
// bring the dead cube back to slide on without ground checks or score, and
// the restart after it plays a whole run again.
TEST_F(DeadWhileWaiting, StaysDeadUntilARestartAndThenPlaysARealRun) {
  StartRun();  // a fresh process shows how to play first; get past it
  Seconds(0.1);
  PlayerEvents::PlayerDeadEvent.Invoke(PlayerDeathType::Fall);
  RestartPanel().RestartGame();
  Seconds(1);
  PlayerEvents::PlayerDeadEvent.Invoke(PlayerDeathType::Spike);  // the cube waits on its start tile
  Seconds(1);
  const Vector3 at = Player().transform().position();
  Menu().StartGameButton("Menu");
  Seconds(2);
  EXPECT_EQ(Player().playerState(), PlayerState::Dead);
  EXPECT_EQ(Player().transform().position(), at);

  RestartPanel().RestartGame();
  Frames(1);
  Menu().StartGameButton("Menu");
  Seconds(1);
  EXPECT_EQ(Player().playerState(), PlayerState::Alive);
  EXPECT_GE(FrontUIController::CurrentScore(), 2);
}

}  // namespace
}  // namespace tf::test
