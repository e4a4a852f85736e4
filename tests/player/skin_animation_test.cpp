// The animated skins move as a player sees them in a run: the chicken steps
// and waddles, then flaps its wings in a jump; the slime breathes and
// stretches tall in a jump; the magic cube's sparkles twinkle and a glint
// sweeps across it.
#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <string>

#include "support/GameTest.h"

namespace tf::test {
namespace {

PrefMap WearingSkin(int index) {
  return {{"GameDataInitialized", 1},
          {"GameData",
           R"({"skinIndex":)" + std::to_string(index) + R"(,"maxScore":0,"lifeAmount":0,"jewelsAmount":[0,0]})"},
          {"storeItems", std::string("0-1|1-1|2-1|3-1|4-1|5-1|6-1|")}};
}

GameObject* Descendant(GameObject& root, const std::string& name) {
  for (const auto& c : root.children()) {
    if (c->name == name) return c.get();
    if (GameObject* found = Descendant(*c, name)) return found;
  }
  return nullptr;
}

float Signed(float degrees) {
  return degrees > 180 ? degrees - 360 : degrees;
}

// The smallest and largest value `read` gives over `frames` frames.
struct Span {
  float low = 1e9f, high = -1e9f;
  float Width() const { return high - low; }
};

class SkinAnimation : public GameTest {
 protected:
  explicit SkinAnimation(int skin) : GameTest(WearingSkin(skin)) {
    // A straight path without gaps, so a jump from the start lands.
    for (int i = 0; i < 16; ++i) Random::QueueValues({0.5f, 0.9f, 0.9f});
  }
  GameObject& Piece(const char* skin, const char* piece) {
    GameObject* s = Descendant(*GameObject::Find("Player"), skin);
    EXPECT_TRUE(s && s->activeInHierarchy()) << skin << " is the skin shown";
    GameObject* p = s ? Descendant(*s, piece) : nullptr;
    if (!p) throw std::logic_error(std::string(skin) + " has no " + piece);
    return *p;
  }
  Span Watch(int frames, const std::function<float()>& read) {
    Span s;
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      s.low = std::min(s.low, read());
      s.high = std::max(s.high, read());
    }
    return s;
  }
};

class Chicken : public SkinAnimation {
 protected:
  Chicken() : SkinAnimation(1) {}
};

TEST_F(Chicken, StepsAsItSlidesAndFlapsItsWingsInAJump) {
  StartRun();
  Frames(10);
  GameObject& leg = Piece("Chicken", "LegLeft");
  GameObject& wing = Piece("Chicken", "WingLeft");
  auto legSwing = [&] { return Signed(leg.transform().localEulerAngles().x); };
  auto wingLift = [&] { return Signed(wing.transform().localEulerAngles().z); };
  const Span walkingLegs = Watch(40, legSwing);
  const Span walkingWings = Watch(40, wingLift);
  EXPECT_GT(walkingLegs.Width(), 30) << "the legs swing back and forth";
  EXPECT_LT(walkingWings.Width(), 15) << "the wings stay folded";
  Swipe();
  ASSERT_EQ(Player().playerState(), PlayerState::Jumping);
  const Span jumpingWings = Watch(30, wingLift);
  EXPECT_GT(jumpingWings.Width(), 40) << "the wings flap";
}

class Slime : public SkinAnimation {
 protected:
  Slime() : SkinAnimation(4) {}
};

TEST_F(Slime, BreathesAsItSlidesAndStretchesInAJump) {
  StartRun();
  Frames(40);  // past the wobble of its first landing
  GameObject& body = Piece("Slime", "Body");
  auto height = [&] { return body.transform().localScale().y; };
  const Span sliding = Watch(60, height);
  EXPECT_GT(sliding.Width(), 0.04f);
  EXPECT_LT(sliding.high, 1.01f);
  Swipe();
  ASSERT_EQ(Player().playerState(), PlayerState::Jumping);
  EXPECT_GT(Watch(20, height).high, 1.15f) << "it stretches tall";
}

class MagicCube : public SkinAnimation {
 protected:
  MagicCube() : SkinAnimation(6) {}
};

TEST_F(MagicCube, TwinklesAndShimmersWhileItWaits) {
  Seconds(3.2);
  GameObject& sparkle = Piece("MagicCube", "Sparkle2");
  GameObject& glint = Piece("MagicCube", "Glint0");
  const Span twinkle = Watch(180, [&] { return sparkle.transform().localScale().x; });
  EXPECT_LT(twinkle.low, 0.05f);
  EXPECT_GT(twinkle.high, 0.8f);
  const Span sweep = Watch(180, [&] { return glint.transform().localPosition().x; });
  EXPECT_GT(sweep.Width(), 0.8f) << "the glint crosses the face";
}

}  // namespace
}  // namespace tf::test
