// The background's blend redone every frame of a theme change writes into
// the gradient shown, in its own storage, and blends as the returned one.
#include <gmock/gmock.h>

#include "content/Palette.h"
#include "interface/GradientUtils.h"

namespace tf::test {
namespace {

void ExpectSameKeys(const Gradient& got, const Gradient& want) {
  ASSERT_EQ(got.colorKeys().size(), want.colorKeys().size());
  ASSERT_EQ(got.alphaKeys().size(), want.alphaKeys().size());
  for (size_t i = 0; i < got.colorKeys().size(); ++i) {
    EXPECT_EQ(got.colorKeys()[i].time, want.colorKeys()[i].time);
    EXPECT_EQ(got.colorKeys()[i].color, want.colorKeys()[i].color);
  }
  for (size_t i = 0; i < got.alphaKeys().size(); ++i) {
    EXPECT_EQ(got.alphaKeys()[i].time, want.alphaKeys()[i].time);
    EXPECT_EQ(got.alphaKeys()[i].alpha, want.alphaKeys()[i].alpha);
  }
}

TEST(GradientBlend, InPlaceItBlendsAsTheReturnedGradientAndKeepsItsStorage) {
  const std::vector<Gradient> themes = content::BackgroundThemes();
  const Gradient uneven({{Color{1, 0, 0, 1}, 0.6f}, {Color{0, 1, 0, 1}, 0.1f}, {Color{0, 0, 1, 1}, 1}},
                        {{0.2f, 0.3f}, {1, 0.9f}});
  Gradient shown = themes.front();
  for (const Gradient* from : {&themes[0], &uneven}) {
    for (const Gradient* to : {&themes[1], &themes[2], &uneven}) {
      GradientUtils::Lerp(*from, *to, 0, shown);  // the first blend of a change may grow the storage
      const GradientColorKey* colours = shown.colorKeys().data();
      const GradientAlphaKey* alphas = shown.alphaKeys().data();
      for (float t : {0.0f, 0.25f, 0.5f, 1.0f, 1.5f}) {
        GradientUtils::Lerp(*from, *to, t, shown);
        ExpectSameKeys(shown, GradientUtils::Lerp(*from, *to, t));
        EXPECT_EQ(shown.colorKeys().data(), colours) << "t " << t;
        EXPECT_EQ(shown.alphaKeys().data(), alphas) << "t " << t;
      }
    }
  }
  GradientUtils::Lerp(shown, themes[1], 0.5f, shown);  // blending into one of its own ends
  EXPECT_EQ(shown.Evaluate(0.5f),
            GradientUtils::Lerp(GradientUtils::Lerp(uneven, uneven, 1.5f), themes[1], 0.5f).Evaluate(0.5f));
}

}  // namespace
}  // namespace tf::test
