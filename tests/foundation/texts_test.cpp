// The game's and the page's texts: every one in both languages, the two
// alike in what is filled in, each known by a key of its own; the menu's
// prompt the same text as the label the scene starts it with; and every key
// the backends and the page show a row the page is handed.
#include "foundation/Texts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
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
  std::set<std::string> keys;
  for (int i = 0; i < static_cast<int>(TextId::COUNT); ++i) {
    SCOPED_TRACE("text " + std::to_string(i));
    const std::string en = GameText(static_cast<TextId>(i), Language::EN);
    const std::string pt = GameText(static_cast<TextId>(i), Language::PT);
    EXPECT_FALSE(en.empty());
    EXPECT_FALSE(pt.empty());
    EXPECT_NE(en, pt) << "a text left untranslated";
    EXPECT_EQ(Holes(en), Holes(pt));
    const std::string key = TextKey(static_cast<TextId>(i));
    EXPECT_TRUE(std::regex_match(key, std::regex("[a-z][A-Za-z0-9]*"))) << key;
    EXPECT_TRUE(keys.insert(key).second) << "the key " << key << " twice";
  }
  EXPECT_STREQ(GameText(TextId::COUNT, Language::EN), "");
  EXPECT_STREQ(GameText(TextId::Today, static_cast<Language>(2)), "");
  EXPECT_STREQ(TextKey(TextId::COUNT), "");
  EXPECT_FALSE(PageText(TextId::COUNT));
}

TEST(Texts, TheMenusPromptsAreTheTable) {
  EXPECT_STREQ(GameText(TextId::TapToPlay, Language::EN), MenuController::TAP_TO_PLAY);
  EXPECT_STREQ(GameText(TextId::TapToRestart, Language::EN), MenuController::TAP_TO_RESTART);
  EXPECT_EQ(MenuController::TapWords(false, false).at(1), GameText(TextId::ClickToPlay, Language::PT));
}

// The keys `file` names in calls matching `call` (its first group the key).
std::set<std::string> KeysIn(const std::string& file, const std::regex& call) {
  std::ifstream in(std::string(TILEFALL_SOURCE_DIR) + "/" + file);
  EXPECT_TRUE(in) << file;
  std::stringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  std::set<std::string> keys;
  for (std::sregex_iterator m(all.begin(), all.end(), call), end; m != end; ++m) keys.insert((*m)[1].str());
  return keys;
}

// A key no row has would show the page nothing but the key itself.
TEST(Texts, EveryKeyTheBackendsAndThePageShowIsAPageRow) {
  std::set<std::string> pageKeys;
  for (int i = 0; i < static_cast<int>(TextId::COUNT); ++i) {
    if (PageText(static_cast<TextId>(i))) pageKeys.insert(TextKey(static_cast<TextId>(i)));
  }
  const std::regex notice(R"re(ShowNotice\("(\w*)")re");
  const std::regex shown(R"re((?:tilefallNotice|offerLink|pageText)\('(\w*)')re");
  std::set<std::string> used;
  for (const char* file : {"src/backends/web/WebBackend.cpp", "src/backends/web/WebPrefs.cpp"}) {
    const std::set<std::string> keys = KeysIn(file, notice);
    EXPECT_FALSE(keys.empty()) << file;
    used.insert(keys.begin(), keys.end());
  }
  const std::set<std::string> page = KeysIn("web/page.js", shown);
  EXPECT_GE(page.size(), 6u);  // the WebGL and font notices, the score to beat, two offers, the sign
  used.insert(page.begin(), page.end());
  used.erase("");  // clears the line
  for (const std::string& key : used) EXPECT_EQ(pageKeys.count(key), 1u) << "no page row for \"" << key << "\"";
}

}  // namespace
}  // namespace tf::test
