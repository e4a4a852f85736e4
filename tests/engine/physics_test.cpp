// Trigger contacts with the body, and downward ray casts.
#include "engine/Physics.h"

#include <gmock/gmock.h>

#include "support/EngineTest.h"

namespace tf::test {
namespace {

// Places one-unit boxes in the fixture's scene and checks what the engine reports about them. Box
// makes an object with a box collider at a point, and Toucher notes the names handed to its enter
// callback. The contact tests set positions and then call Frames, because the expected callbacks
// are looked for after frames have run; the ray tests query Physics directly and run no frames.
class Physics_ : public EngineTest {
 protected:
  struct Toucher : Behaviour {
    std::vector<std::string> touched;
    void OnTriggerEnter(Collider& other) override { touched.push_back(other.gameObject().name); }
  };
  GameObject& Box(const char* name, Vector3 at, bool trigger) {
    GameObject& g = scene().CreateObject(name);
    g.transform().position(at);
    g.AddComponent<BoxCollider>().isTrigger = trigger;
    return g;
  }
};

TEST_F(Physics_, TriggerEnterReachesBothSidesOnceWhileTheOverlapLasts) {
  GameObject& player = Box("player", {0, 0, -5}, false);
  player.AddComponent<Rigidbody>();
  auto& playerSide = player.AddComponent<Toucher>();
  GameObject& gem = Box("gem", {0, 0, 0}, true);
  auto& gemSide = gem.AddComponent<Toucher>();
  Box("wall", {0, 0, 0}, false);  // neither a trigger nor a body: never reported

  Frames(1);
  EXPECT_TRUE(gemSide.touched.empty());
  // The boxes are one unit wide, so the player now spans z -1 to 0 and the gem -0.5 to 0.5.
  player.transform().position({0, 0, -0.5f});
  Frames(3);
  EXPECT_THAT(gemSide.touched, ::testing::ElementsAre("player"));
  EXPECT_THAT(playerSide.touched, ::testing::ElementsAre("gem"));

  player.transform().position({0, 0, -5});
  Frames(1);
  player.transform().position({0, 0, 0});
  Frames(1);
  EXPECT_EQ(gemSide.touched.size(), 2u);  // a new overlap is a new contact
}

TEST_F(Physics_, InactiveTriggersAreNotTouched) {
  GameObject& player = Box("player", {0, 0, 0}, false);
  player.AddComponent<Rigidbody>();
  GameObject& gem = Box("gem", {0, 0, 0}, true);
  auto& gemSide = gem.AddComponent<Toucher>();
  gem.SetActive(false);
  Frames(2);
  EXPECT_TRUE(gemSide.touched.empty());
}

TEST_F(Physics_, RaycastAllReturnsEveryHitNearestFirst) {
  GameObject& tile = Box("tile", {0, 0, 0}, false);
  tile.transform().localScale({6, 1, 6});
  Box("gem", {0, 1.5f, 0}, true);
  Box("aside", {2.6f, 1.5f, 0}, false);
  // At x 2.9 the ray meets the aside box (2.1 to 3.1) at height 2, 3 units down, then the tile,
  // scaled to six wide, at height 0.5, 4.5 units down and within the 5 allowed.
  const auto hits = Physics::RaycastAll({2.9f, 5, 0}, vec::down, 5.0f);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].collider->gameObject().name, "aside");
  EXPECT_NEAR(hits[0].distance, 3.0f, 1e-4);
  EXPECT_EQ(hits[1].collider->gameObject().name, "tile");
  // The gem is a trigger: rays pass through it; the tile is beyond 3 units.
  EXPECT_TRUE(Physics::RaycastAll({0, 5, 0}, vec::down, 3.0f).empty());
}

TEST_F(Physics_, ARayDoesNotSeeTheColliderItStartsIn) {
  GameObject& player = Box("player", {0, 2.25f, 0}, false);
  player.AddComponent<Rigidbody>();
  Box("tile", {0, 0, 0}, false);
  // The ray starts at the player's centre, so only the tile below is left to hit.
  const auto hits = Physics::RaycastAll({0, 2.25f, 0}, vec::down, 5.0f);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].collider->gameObject().name, "tile");
}

}  // namespace
}  // namespace tf::test
