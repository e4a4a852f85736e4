// Jump styles: the path they place the player on and the cube's angles.
#include "player/Jumps.h"

#include <gmock/gmock.h>

#include "support/EngineTest.h"

namespace tf::test {
namespace {

class Jumps : public EngineTest {
 protected:
  Jumps() : player(scene().CreateObject("Player")), cube(player.AddChild("Cube")) {}
  GameObject& player;
  GameObject& cube;
  const AnimationCurve curve = AnimationCurve({{0, 0.5f, 0, 0}, {1, 0, 0, 0}});
};

TEST_F(Jumps, EveryStylePlacesOnTheLiftedLineAndAdvancesByOneFrame) {
  RegularJump regular(player, curve);
  Frames(1);  // a frame has run, so the frame time is 1/60 s
  const Vector3 start{0, 2.25f, 0}, end{0, 2.25f, 12};
  const float next = regular.DoJump(start, end, 0, 1.2f);
  EXPECT_EQ(player.transform().position(), Vector3(0, 2.75f, 0));  // the curve's value at 0 lifts the first placement
  EXPECT_FLOAT_EQ(next, (1.0f / 60) / 1.2f);
  regular.DoJump(start, end, 0.5f, 1.2f);
  EXPECT_NEAR(player.transform().position().z, 6, 1e-5);
}

TEST_F(Jumps, ForwardSpinningRollsThreeQuartersKeepingTheHeading) {
  ForwardSpinningJump spin(player, curve);
  spin.BeforeJump({0, 2.25f, 0}, {-12, 2.25f, 0});  // facing left: a jump along x
  EXPECT_EQ(spin.currentYRotation, 270);
  spin.DoJump({0, 2.25f, 0}, {-12, 2.25f, 0}, 0.5f, 1);
  const Quaternion expected = QuaternionFromEuler({135, 270, 0});
  EXPECT_NEAR(std::abs(glm::dot(cube.transform().localRotation(), expected)), 1, 1e-5);
  spin.AfterJump();
  EXPECT_NEAR(cube.transform().localEulerAngles().y, 270, 1e-3);
  EXPECT_NEAR(cube.transform().localEulerAngles().x, 0, 1e-3);
  spin.BeforeJump({0, 2.25f, 0}, {0, 2.25f, 12});
  EXPECT_EQ(spin.currentYRotation, 0);
}

TEST_F(Jumps, SideSpinningLandsOnTheRestingHeadingNearestTheYawAtTakeOff) {
  SideSpinningJump spin(player, curve);
  const std::pair<float, float> cases[] = {{0, 0}, {270, 270}, {315, 270}, {135, 0}, {136, 270}, {350, 270}, {10, 0}};
  for (const auto& c : cases) {
    cube.transform().localEulerAngles({0, c.first, 0});
    spin.BeforeJump({}, {});
    EXPECT_EQ(spin.currentYRotation, c.second) << "yaw " << c.first;
  }
  cube.transform().localEulerAngles({0, 270, 0});
  spin.BeforeJump({}, {});
  spin.DoJump({0, 2.25f, 0}, {-12, 2.25f, 0}, 0, 1);
  EXPECT_NEAR(cube.transform().localEulerAngles().y, 0, 1e-3);  // the spin starts from 0
  spin.AfterJump();
  EXPECT_NEAR(cube.transform().localEulerAngles().y, 270, 1e-3);
}

}  // namespace
}  // namespace tf::test
