// A panel's tween holds what it has reached: once a state's tween has run
// its course, whatever else sets the panel's place, size or fade is put back
// at the next frame, and a state played again tweens again.
#include <gmock/gmock.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PanelAnimation.h"
#include "support/EngineTest.h"

namespace tf::test {
namespace {

class PanelTween : public EngineTest {
 protected:
  PanelTween() {
    GameObject& g = scene().CreateObject("panel");
    g.transform().localPosition({1, 2, 0});
    animator = &g.AddComponent<Animator>();
    animator->AddState("Hidden", 1, true).AddState("In", 0.25f, false, "Shown").AddState("Shown", 1, true);
    animator->AddState("Shake", 0.25f).AddState("FloatNoLoop", 0.25f);
    group = &g.AddComponent<CanvasGroup>();
    g.AddComponent<PanelAnimation>();
    panel = &g;
  }
  Animator* animator = nullptr;
  CanvasGroup* group = nullptr;
  GameObject* panel = nullptr;
};

TEST_F(PanelTween, AFinishedTweenPutsBackWhatOthersChange) {
  animator->Play("In");
  Frames(30);  // faded in, then held shown
  ASSERT_EQ(group->alpha, 1);
  ASSERT_TRUE(group->blocksRaycasts);
  struct Case {
    const char* what;
    void (*change)(GameObject&, CanvasGroup&);
  };
  const Case cases[] = {
      {"fade", [](GameObject&, CanvasGroup& g) { g.alpha = 0.3f; }},
      {"clicks", [](GameObject&, CanvasGroup& g) { g.blocksRaycasts = false; }},
      {"place",
       [](GameObject& p, CanvasGroup&) {
         p.transform().localPosition({5, 5, 5});
       }},
      {"size",
       [](GameObject& p, CanvasGroup&) {
         p.transform().localScale({2, 2, 2});
       }},
  };
  for (const Case& c : cases) {
    c.change(*panel, *group);
    Frames(1);
    EXPECT_EQ(group->alpha, 1) << c.what;
    EXPECT_TRUE(group->blocksRaycasts) << c.what;
    EXPECT_EQ(panel->transform().localPosition(), Vector3(1, 2, 0)) << c.what;
    EXPECT_EQ(panel->transform().localScale(), Vector3(1, 1, 1)) << c.what;
  }
}

TEST_F(PanelTween, AStatePlayedAgainAfterItsTweenEndedTweensAgain) {
  for (const char* state : {"Shake", "FloatNoLoop"}) {
    animator->Play(state);
    Frames(30);
    ASSERT_EQ(panel->transform().localScale(), Vector3(1, 1, 1)) << state;
    animator->Play(state);
    Frames(4);
    const bool moved =
        panel->transform().localPosition() != Vector3(1, 2, 0) || panel->transform().localScale() != Vector3(1, 1, 1);
    EXPECT_TRUE(moved) << state;
  }
}

}  // namespace
}  // namespace tf::test
