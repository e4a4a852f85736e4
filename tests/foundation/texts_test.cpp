// The game's texts: every one in both languages, the two alike in what the
// game fills in, and the menu's prompt the same text as the label the scene
// starts it with.
#include "foundation/Texts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "interface/MenuController.h"

namespace tf::test {
namespace {

// The "{n}" a text holds, each once.
std::multiset<std::string> Holes(const std::string& text) {
  std::multiset<std::string> holes;
  for (size_t at = text.find('{'); at != std::string::npos; at = text.find('{', at + 1)) {
    holes.insert(text.substr(at, text.find('}', at) - at + 1));
  }
  return holes;
}

TEST(Texts, NoLanguageLacksATextAndBothFillTheSameHoles) {
  for (int i = 0; i < static_cast<int>(TextId::COUNT); ++i) {
    SCOPED_TRACE("text " + std::to_string(i));
    const std::string en = GameText(static_cast<TextId>(i), Language::EN);
    const std::string pt = GameText(static_cast<TextId>(i), Language::PT);
    EXPECT_FALSE(en.empty());
    EXPECT_FALSE(pt.empty());
    EXPECT_NE(en, pt) << "a text left untranslated";
    EXPECT_EQ(Holes(en), Holes(pt));
  }
  EXPECT_STREQ(GameText(TextId::COUNT, Language::EN), "");
  EXPECT_STREQ(GameText(TextId::Today, static_cast<Language>(2)), "");
}

TEST(Texts, TheMenusPromptsAreTheTable) {
  EXPECT_STREQ(GameText(TextId::TapToPlay, Language::EN), MenuController::TAP_TO_PLAY);
  EXPECT_STREQ(GameText(TextId::TapToRestart, Language::EN), MenuController::TAP_TO_RESTART);
  EXPECT_EQ(MenuController::TapWords(false, false).at(1), GameText(TextId::ClickToPlay, Language::PT));
}

}  // namespace
}  // namespace tf::test
