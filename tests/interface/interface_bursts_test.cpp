// An interface burst comes out where its template stands, fades, and goes
// back to its pool, so that the next burst of its kind reuses it.
#include <gmock/gmock.h>

#include "engine/ui/Image.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiParticleBurst.h"
#include "foundation/GameEvents.h"
#include "support/GameTest.h"

namespace tf::test {
namespace {

class InterfaceBursts : public GameTest {};

TEST_F(InterfaceBursts, EachKindShowsWhereItBelongsFadesAndIsReused) {
  struct Case {
    InterfaceParticleType type;
    const char* pool;
    Vector2 from;  // pixels, y up, in the 540 x 960 screen
  };
  Seconds(3.5);
  for (const Case& c : {Case{InterfaceParticleType::Stars, "StarsBurst Pool", {270, 480 + 235}},
                        Case{InterfaceParticleType::Diamonds, "DiamondsBurst Pool", {270, 480 + 100}},
                        Case{InterfaceParticleType::Ruby, "RubyBurst Pool", {270, 480 + 100}}}) {
    SCOPED_TRACE(c.pool);
    const GameObject* first = nullptr;
    size_t copies = 0;
    for (int round = 0; round < 2; ++round) {
      GameEvents::InterfaceParticlesEvent.Invoke(c.type);
      GameObject* pool = GameObject::Find(c.pool);
      ASSERT_NE(pool, nullptr);
      // The one copy out (a pool may hold more, made ahead).
      GameObject* out = nullptr;
      for (const auto& child : pool->children()) {
        if (child->activeSelf()) {
          ASSERT_EQ(out, nullptr) << "one burst, one copy";
          out = child.get();
        }
      }
      ASSERT_NE(out, nullptr);
      if (round == 0) {
        first = out;
        copies = pool->children().size();
      } else {
        EXPECT_EQ(out, first) << "the copy of the first burst serves the second";
        EXPECT_EQ(pool->children().size(), copies) << "no copy made for the second";
      }
      GameObject& burst = *out;
      Frames(12);
      std::vector<UiElement> elements;
      LayoutCanvas(*pool, true, GameViewport(540, 960), elements);
      int pieces = 0;
      for (const UiElement& e : elements) {
        auto* image = e.object->GetComponent<Image>();
        if (!image || e.object->parent() != &burst) continue;
        ++pieces;
        EXPECT_GT(image->color.a, 0.8f);
        EXPECT_LT(glm::length(e.centre - c.from), 200) << "flying out of its place";
        EXPECT_GT(glm::length(e.centre - c.from), 10) << "on its way";
      }
      EXPECT_GE(pieces, 8);
      Seconds(1.3);
      EXPECT_FALSE(burst.activeSelf()) << "faded and back in its pool";
    }
  }
}

}  // namespace
}  // namespace tf::test
