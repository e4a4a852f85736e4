// The "+1" pop-ups of gem pick-ups never cover the run's score or the gem
// counts: the bot plays and collects, and every frame each pop-up's text and
// picture are laid out as the renderer lays them out and kept clear of the
// HUD's numbers, at window sizes from a small window to a phone's screen.
#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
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

struct Box {
  float x0, y0, x1, y1;  // drawn pixels, y up
  bool Meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// Generously what a drawn element covers: a text's glyphs (at most 0.6 of
// the size a character, from 0.4 of it below the centre to 0.4 above), a
// picture's laid-out size.
Box Covered(const UiElement& e, float scale) {
  if (const auto* text = e.object->GetComponent<Text>()) {
    const float px = text->fontSize * scale;
    const float half = 0.3f * px * static_cast<float>(text->text.size());
    return {e.centre.x - half, e.centre.y - 0.4f * px, e.centre.x + half, e.centre.y + 0.4f * px};
  }
  const auto* img = e.object->GetComponent<Image>();
  const auto* rect = e.object->GetComponent<RectTransform>();
  const Vector2 size = (rect ? rect->sizeDelta : img->sprite->size) * scale;
  return {e.centre.x - size.x / 2, e.centre.y - size.y / 2, e.centre.x + size.x / 2, e.centre.y + size.y / 2};
}

class PopUps : public GameTest, public ::testing::WithParamInterface<Size> {
 protected:
  ~PopUps() override { Screen::SetSize(540, 960); }
};

TEST_P(PopUps, NeverCoverTheScoreOrTheGemCounts) {
  const Size size = GetParam();
  Screen::SetSize(size.w, size.h);
  const Rect vp = GameViewport(size.w, size.h);
  const float scale = CanvasScale(vp);
  autoplay = true;
  Seconds(1);
  int pickUps = 0, seen = 0, scoreSeen = 0;
  GameEvents::AddScoreEvent.AddListener([&pickUps](AddScoreData) { ++pickUps; });
  std::vector<UiElement> popups, hud;
  for (int frame = 0; frame < 90 * 60 && (pickUps < 8 || seen < 400); ++frame) {
    Frames(1);
    GameObject* pool = GameObject::Find("PlusScore Pool");
    if (!pool) continue;
    LayoutCanvas(*pool, true, vp, popups);
    LayoutCanvas(*GameObject::Find("Canvas"), false, vp, hud);
    std::vector<std::pair<std::string, Box>> numbers;
    for (const UiElement& e : hud) {
      const std::string& name = e.object->name;
      const GameObject* panel = e.object->parent();
      if (panel && panel->name == "InGame" && (name == "Score" || name == "Diamonds" || name == "Rubies")) {
        numbers.emplace_back(name, Covered(e, scale));
      }
    }
    if (numbers.empty()) continue;  // the HUD is not up
    ++scoreSeen;
    for (const UiElement& e : popups) {
      if (e.object == pool) continue;
      const bool isText = e.object->GetComponent<Text>() != nullptr;
      if (!isText && !e.object->GetComponent<Image>()) continue;
      if (isText) ++seen;
      const Box b = Covered(e, scale);
      for (const auto& [name, n] : numbers) {
        EXPECT_FALSE(b.Meets(n)) << (isText ? "a pop-up's text" : "a pop-up's picture") << " over the " << name
                                 << " at frame " << frame << ": pop-up (" << b.x0 << ".." << b.x1 << ", " << b.y0
                                 << ".." << b.y1 << "), " << name << " (" << n.x0 << ".." << n.x1 << ", " << n.y0
                                 << ".." << n.y1 << ")";
      }
    }
    if (HasFailure()) break;
  }
  EXPECT_GE(pickUps, 8);
  EXPECT_GT(seen, 400) << "pop-ups were on screen to look at";
  EXPECT_GT(scoreSeen, 1000) << "the HUD was on screen";
}

INSTANTIATE_TEST_SUITE_P(Sizes, PopUps,
                         ::testing::Values(Size{540, 960}, Size{1080, 1920}, Size{360, 640}, Size{720, 1280},
                                           Size{1280, 720}, Size{1440, 3040}),
                         [](const auto& p) { return std::to_string(p.param.w) + "x" + std::to_string(p.param.h); });

}  // namespace
}  // namespace tf::test
