// The path in the whole game, headless: how it opens, what a tile flying
// into place can touch, what a continue lays and how the path keeps its
// length.
#include <gmock/gmock.h>

#include "foundation/GameEvents.h"
#include "foundation/ObjectPool.h"
#include "foundation/PlayerEvents.h"
#include "foundation/StoreEvents.h"
#include "support/GameTest.h"

namespace tf::test {
namespace {

const PrefMap kOneLife{
    {"GameDataInitialized", 1},
    {"GameData", std::string(R"({"skinIndex":0,"maxScore":0,"lifeAmount":1,"jewelsAmount":[0,0]})")}};

// A new run opens with two plain tiles (z 6 and 12); then, from set values,
// plain tiles at z 18 and 24, a spike tile at z 30, a plain tile at z 36 and
// a straight line.
class SpikedPath : public GameTest {
 protected:
  SpikedPath() : GameTest(kOneLife) {
    for (int i = 0; i < 3; ++i) Random::QueueValues({0.5f, 0.9f, 0.9f});
    Random::QueueValues({0.5f, 0.9f, 0.9f, 0.9f, 0.2f, 0.9f});
    for (int i = 0; i < 12; ++i) Random::QueueValues({0.5f, 0.9f, 0.9f});
    PlayerEvents::PlayerDeadEvent.AddListener([this](PlayerDeathType) { ++deaths; });
    StoreEvents::UpdateGemsEvent.AddListener([this](const UpdateGemsData&) { ++pickUps; });
    GameEvents::SpawnTileEvent.AddListener([this] { ++steps; });
  }
  static bool HasSpikes(DefaultTileController* t) { return t && t->gameObject().FindChild("Spikes"); }
  static DefaultTileController& Copy(const char* pool) {
    return GameObject::Find(pool)
        ->GetComponent<ObjectPool>()
        ->templateObject()
        ->GetPooledInstance<DefaultTileController>();
  }
  int deaths = 0;
  int pickUps = 0;
  int steps = 0;
};

TEST_F(SpikedPath, ANewRunOpensWithTwoPlainTilesRestingAheadThenTheRandomSteps) {
  Frames(2);  // the game scene is up: the path has just been laid
  for (float z : {6.0f, 12.0f}) {
    DefaultTileController* t = TileAt(0, z);
    ASSERT_NE(t, nullptr) << z;
    ASSERT_FALSE(HasSpikes(t)) << z;
    EXPECT_TRUE(t->isResting()) << z;
    EXPECT_EQ(t->transform().position(), Vector3(0, 0, z));
    EXPECT_FALSE(t->gameObject().FindChild("Diamond")->activeSelf() || t->gameObject().FindChild("Ruby")->activeSelf());
  }
  ASSERT_NE(TileAt(0, 18), nullptr);
  EXPECT_FALSE(TileAt(0, 18)->isResting());  // the random steps fly in
  EXPECT_TRUE(HasSpikes(TileAt(0, 30)));
}

// The opening steps draw as every step does, so that the path after them is
// the random path; a draw for a hazard, a turn or a gem places none there.
class OpeningDraws : public GameTest {
 protected:
  OpeningDraws() {
    Random::QueueValues({0.5f, 0.1f, 0.0f, 0.0f});  // a turn to the left and a ruby
    Random::QueueValues({0.9f, 0.2f, 0.0f, 0.9f});  // a spike tile and a diamond
    for (int i = 0; i < 14; ++i) Random::QueueValues({0.5f, 0.9f, 0.9f});
  }
};

TEST_F(OpeningDraws, PlaceNoHazardTurnOrGemBeforeThePlayerCanAct) {
  Frames(2);
  for (float z : {6.0f, 12.0f}) {
    DefaultTileController* t = TileAt(0, z);
    ASSERT_NE(t, nullptr) << z;
    EXPECT_FALSE(t->gameObject().FindChild("Spikes")) << z;
    EXPECT_FALSE(t->gameObject().FindChild("Diamond")->activeSelf() || t->gameObject().FindChild("Ruby")->activeSelf());
  }
  EXPECT_NE(TileAt(0, 18), nullptr);  // then straight on, as drawn
}

// A tile on its way into place is not there yet: a spike tile or a gem
// passing through the waiting cube does nothing, and the ground check does
// not stand on it; at rest it is solid again.
TEST_F(SpikedPath, ATileFlyingInTouchesNothing) {
  Seconds(3.5);
  struct Case {
    const char* pool;
    bool gem;
    float x;
  };
  auto* startTile = GameObject::Find("StartTile");
  for (const Case& c : {Case{"SpikeTile Pool", false, -60}, Case{"Tile Pool", true, -90}}) {
    DefaultTileController& tile = Copy(c.pool);
    tile.InitializeTile({c.x, 0, 0});
    if (c.gem) tile.SetPickUp(0);
    for (int i = 0; i < 20; ++i) {
      tile.transform().position({0, 0.5f, 0});  // right through the cube on its start tile
      const auto below = Physics::RaycastAll({0, PlayerMovement::RESTING_HEIGHT, 0}, vec::down, 5);
      ASSERT_FALSE(below.empty());
      EXPECT_EQ(&below.front().collider->gameObject(), startTile) << c.pool;
      Frames(1);
    }
    EXPECT_EQ(deaths, 0) << c.pool;
    EXPECT_EQ(pickUps, 0) << c.pool;
    EXPECT_EQ(Player().playerState(), PlayerState::Waiting);
    Seconds(0.6);
    ASSERT_TRUE(tile.isResting());
    const auto below = Physics::RaycastAll({c.x, PlayerMovement::RESTING_HEIGHT, 0}, vec::down, 5);
    ASSERT_EQ(below.size(), 1u) << c.pool;
    EXPECT_EQ(&below.front().collider->gameObject(), &tile.gameObject());
  }
}

// Only a step's plain tile adds a step when it falls: a spike tile, which
// the cube's ground check sets falling as it jumps over, is a hazard like a
// gap and adds none, so the path ahead keeps its length.
TEST_F(SpikedPath, ASpikeTileFallsWithoutAddingAStep) {
  Seconds(3.5);
  struct Case {
    float z;
    int steps;
  };
  for (const Case& c : {Case{30, 0}, Case{24, 1}, Case{36, 1}}) {
    steps = 0;
    TileAt(0, c.z)->StartFall();
    TileAt(0, c.z)->StartFall();  // once only
    EXPECT_EQ(steps, c.steps) << c.z;
  }
}

// The continue lays its path after every pool has put its copies away: the
// spike tiles it lays stay (the spike tiles' pool resets after the tiles').
TEST_F(SpikedPath, AContinuedPathKeepsItsSpikeTiles) {
  StartRun();
  for (int i = 0; i < 10 * 60 && Player().playerState() != PlayerState::Dead; ++i) Frames(1);
  ASSERT_EQ(Player().playerState(), PlayerState::Dead);  // on the spikes at z 30
  EXPECT_EQ(deaths, 1);
  Seconds(1);
  Random::ClearQueuedValues();
  Random::QueueValues({0.9f, 0.2f, 0.9f, 0.9f, 0.2f, 0.9f});  // after the three plain tiles: spikes at x -24 and -36
  RestartPanel().ContinueQuestion();
  RestartPanel().Spend();
  Frames(1);
  for (float x : {-6.0f, -12.0f, -18.0f, -30.0f}) {
    ASSERT_NE(TileAt(x, 0), nullptr) << x;
    EXPECT_FALSE(HasSpikes(TileAt(x, 0))) << x;
  }
  for (float x : {-24.0f, -36.0f}) EXPECT_TRUE(HasSpikes(TileAt(x, 0))) << x;
  EXPECT_TRUE(TileAt(-6, 0)->isResting());  // the cube's restart place is ground at once
}

}  // namespace
}  // namespace tf::test
