// The "+n" pop-ups of gem pick-ups stand where the game puts them, in screen
// pixels around the middle of the screen, at every window size: the bot
// plays and every pop-up on screen is laid out as the renderer lays it out.
#include <gmock/gmock.h>

#include "engine/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "foundation/GameEvents.h"
#include "support/GameTest.h"

namespace tf::test {
namespace {

struct Size {
  int w, h;
};
void PrintTo(const Size& s, std::ostream* os) {
  *os << s.w << "x" << s.h;
}

class ScorePopups : public GameTest, public ::testing::WithParamInterface<Size> {
 protected:
  ~ScorePopups() override { Screen::SetSize(540, 960); }
};

TEST_P(ScorePopups, StandAboveTheMiddleOfTheScreenAtEveryWindowSize) {
  const Size size = GetParam();
  Screen::SetSize(size.w, size.h);
  const float w = static_cast<float>(size.w), h = static_cast<float>(size.h);
  const Rect vp = GameViewport(size.w, size.h);
  autoplay = true;
  Seconds(1);
  int pickUps = 0, seen = 0;
  GameEvents::AddScoreEvent.AddListener([&pickUps](AddScoreData) { ++pickUps; });
  std::vector<UiElement> elements;
  for (int frame = 0; frame < 60 * 60 && pickUps < 6; ++frame) {
    Frames(1);
    GameObject* pool = GameObject::Find("PlusScore Pool");
    if (!pool) continue;
    LayoutCanvas(*pool, true, vp, elements);
    for (const UiElement& e : elements) {
      if (e.object == pool) continue;
      const Vector2 c = e.centre;
      EXPECT_TRUE(c.x >= vp.x && c.x <= vp.x + vp.width && c.y >= vp.y && c.y <= vp.y + vp.height)
          << e.object->name << " off the game's area at (" << c.x << ", " << c.y << ")";
      if (e.object->parent() != pool) continue;  // the gem's picture beside the text
      ++seen;
      // 200 pixels either side of the middle, from 150 to 300 above it, and
      // risen by half a pixel a frame for at most three seconds.
      EXPECT_GE(c.x, w / 2 - 200.5f);
      EXPECT_LE(c.x, w / 2 + 200.5f);
      EXPECT_GE(c.y, h / 2 + 149.5f);
      EXPECT_LE(c.y, h / 2 + 300.5f + 0.5f * 181);
      EXPECT_THAT(e.object->GetComponent<Text>()->text, ::testing::StartsWith("+"));
    }
  }
  EXPECT_GE(pickUps, 6);
  EXPECT_GT(seen, 60) << "pop-ups were on screen to look at";
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScorePopups, ::testing::Values(Size{540, 960}, Size{1080, 1920}),
                         [](const auto& p) { return std::to_string(p.param.w) + "x" + std::to_string(p.param.h); });

}  // namespace
}  // namespace tf::test
