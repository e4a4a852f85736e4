// The cube's shadow fades out at a take-off and in at a landing; fades end
// when they have run their course, however they overlap.
#include <gmock/gmock.h>

#include "engine/render/Renderers.h"
#include "foundation/PlayerEvents.h"
#include "player/SkinControllers.h"
#include "support/EngineTest.h"

namespace tf::test {
namespace {

class Shadow : public EngineTest {
 protected:
  Shadow() : shadow(scene().CreateObject("Shadow")) {
    sprite = &shadow.AddComponent<SpriteRenderer>();
    fader = &shadow.AddComponent<ShadowController>();
    fader->fadeTime = 0.15f;
  }
  GameObject& shadow;
  SpriteRenderer* sprite = nullptr;
  ShadowController* fader = nullptr;
};

TEST_F(Shadow, JumpsDuringAFadeInLeaveNoFadesRunning) {
  Frames(20);  // the fade-in of its first enabling is over
  EXPECT_EQ(fader->RunningRoutineCount(), 0);
  for (int jump = 0; jump < 20; ++jump) {
    PlayerEvents::EndJumpEvent.Invoke();  // a landing
    Frames(3);                            // and the next take-off before the shadow is back
    PlayerEvents::JumpEvent.Invoke(0);
    Frames(40);
    EXPECT_FLOAT_EQ(sprite->color.a, 0) << "in the air after jump " << jump;
  }
  EXPECT_EQ(fader->RunningRoutineCount(), 0);  // every pair of fades has ended
  PlayerEvents::EndJumpEvent.Invoke();
  Frames(20);
  EXPECT_FLOAT_EQ(sprite->color.a, 1);
  EXPECT_EQ(fader->RunningRoutineCount(), 0);
}

}  // namespace
}  // namespace tf::test
