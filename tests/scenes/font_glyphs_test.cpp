// Every character the game can show has its glyph in the font it draws
// with: the page's font keeps only the characters of the game's texts, so a
// text built from anything else would show a blank there. Checked on the
// rows of the texts table the game shows, the store's names and the
// translations its labels and switches hold, in both languages, and on every
// text of a tour of the screens and a run, with a mouse and on a touch
// screen, in English and in Portuguese.
#include <gmock/gmock.h>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/ui/Switch.h"
#include "engine/ui/Text.h"
#include "foundation/Texts.h"
#include "interface/Settings.h"
#include "progress/HorizontalSelector.h"
#include "support/GameTest.h"

namespace tf::test {
namespace {

// The font the game draws with in this build (the page's cut-down one in the browser's).
class Font {
 public:
  Font() {
    std::ifstream in(TILEFALL_FONT_FILE, std::ios::binary);
    bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    ok_ = !bytes_.empty() && stbtt_InitFont(&info_, bytes_.data(), stbtt_GetFontOffsetForIndex(bytes_.data(), 0));
  }
  bool ok() const { return ok_; }
  // The characters of `utf8` the font has no glyph for.
  std::string Missing(const std::string& utf8) const {
    std::string missing;
    for (size_t i = 0; i < utf8.size();) {
      const auto b = static_cast<unsigned char>(utf8[i]);
      const size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      int cp = n == 1 ? b : b & (0x3F >> (n - 1));
      for (size_t k = 1; k < n && i + k < utf8.size(); ++k) cp = cp << 6 | (utf8[i + k] & 0x3F);
      if (stbtt_FindGlyphIndex(&info_, cp) == 0) missing += utf8.substr(i, n);
      i += n;
    }
    return missing;
  }

 private:
  std::vector<unsigned char> bytes_;
  stbtt_fontinfo info_{};
  bool ok_ = false;
};

// The texts seen, each once, and those with a character the font lacks.
struct Seen {
  explicit Seen(const Font& f) : font(f) {}
  const Font& font;
  std::set<std::string> texts;
  std::set<std::string> missing;
  void Add(const std::string& text) {
    if (!texts.insert(text).second) return;
    if (!font.Missing(text).empty()) missing.insert("\"" + text + "\" lacks \"" + font.Missing(text) + "\"");
  }
};

TEST(FontGlyphs, TheFontReadsAndLacksWhatNoTextHolds) {
  const Font font;
  ASSERT_TRUE(font.ok()) << TILEFALL_FONT_FILE;
  EXPECT_EQ(font.Missing("TILEFALL 0123456789"), "");
  // A character the font has no glyph for: the check itself sees a gap.
  const std::string ideograph = "\xE4\xB8\xAD";  // U+4E2D
  EXPECT_EQ(font.Missing("A" + ideograph + "B"), ideograph);
}

TEST(FontGlyphs, EveryRowOfTheTextsTableTheGameShowsInBothLanguages) {
  const Font font;
  Seen seen(font);
  for (int i = 0; i < static_cast<int>(TextId::COUNT); ++i) {
    const auto id = static_cast<TextId>(i);
    if (PageText(id)) continue;  // the page's own, in the browser's fonts
    seen.Add(GameText(id, Language::EN));
    seen.Add(GameText(id, Language::PT));
  }
  EXPECT_THAT(seen.missing, ::testing::IsEmpty());
}

struct TourCase {
  const char* name;
  RuntimePlatform platform;
  bool portuguese;
};
std::ostream& operator<<(std::ostream& o, const TourCase& c) {
  return o << c.name;
}

class Tour : public GameTest, public ::testing::WithParamInterface<TourCase> {
 protected:
  static PrefMap Prefs(const TourCase& c) {
    PrefMap m{{"GameDataInitialized", 1},
              {"GameData", R"({"skinIndex":0,"maxScore":1234,"lifeAmount":2,"jewelsAmount":[987,65]})"}};
    if (c.portuguese) m.emplace("language", 1);
    return m;
  }
  Tour() : GameTest(Prefs(GetParam()), GetParam().platform), seen_(font_) {}

  // Every text of every object, shown or not, and what its labels,
  // switches and store hold for either language.
  void Look() {
    Engine::Current().ForEachBehaviour([this](Behaviour& b) {
      if (auto* t = dynamic_cast<Text*>(&b)) seen_.Add(t->text);
      if (auto* s = dynamic_cast<Switch*>(&b)) {
        seen_.Add(s->onText);
        seen_.Add(s->offText);
      }
      if (auto* l = dynamic_cast<TextLanguageController*>(&b)) {
        for (const std::string& text : l->texts) seen_.Add(text);
      }
      if (auto* h = dynamic_cast<HorizontalSelector*>(&b)) {
        for (const StoreItemData& item : h->itemList) {
          for (const std::string& title : item.title) seen_.Add(title);
        }
      }
    });
  }
  void Watch(int frames) {
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      Look();
    }
  }
  void Click(float x, float y, int frames = 24) {
    Engine::Current().Input().InjectMouseDown(0, {x, y});
    Watch(frames);
  }

  Font font_;
  Seen seen_;
};

TEST_P(Tour, EveryTextOnTheScreensAndInARunHasItsGlyphs) {
  ASSERT_TRUE(font_.ok()) << TILEFALL_FONT_FILE;
  Watch(210);
  // The settings: each switch both ways.
  Click(110, 80);
  for (const float y : {670.0f, 580.0f, 490.0f}) {
    Click(420, y);
    Click(420, y);
  }
  Click(270, 100);
  // The store: every skin, the question of each kind of price, the lives.
  Click(270, 80);
  for (int i = 0; i < 12; ++i) {
    Click(470, 610);
    Click(270, 350);
    Click(360, 450);
  }
  Click(370, 240);
  Click(270, 350);
  Click(360, 450);
  Click(270, 100);
  // The daily gift, collected.
  Click(270, 140);
  Click(270, 310);
  Click(270, 100);
  // A run the bot plays, to its end and the panels after it.
  Click(270, 480);
  Click(270, 480);
  autoplay = true;
  Watch(60 * 40);
  autoplay = false;
  for (int i = 0; i < 60 * 60 && Panels() == std::vector<std::string>{"InGame"}; ++i) Watch(1);
  Watch(120);
  Click(270, 220, 120);
  EXPECT_THAT(seen_.missing, ::testing::IsEmpty());
  // The tour met the figures: the best score, the gems, the lives and the gift's countdown.
  for (const char* figure : {"1234", "987", "65", "x2"}) EXPECT_TRUE(seen_.texts.count(figure)) << figure;
  EXPECT_TRUE(std::any_of(seen_.texts.begin(), seen_.texts.end(), [](const std::string& t) {
    return t.size() == 8 && t[2] == ':' && t[5] == ':';
  })) << "the gift's countdown";
}

INSTANTIATE_TEST_SUITE_P(Cases, Tour,
                         ::testing::Values(TourCase{"Mouse", RuntimePlatform::LinuxPlayer, false},
                                           TourCase{"MousePortuguese", RuntimePlatform::LinuxPlayer, true},
                                           TourCase{"Touch", RuntimePlatform::Android, false},
                                           TourCase{"TouchPortuguese", RuntimePlatform::Android, true}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace tf::test
