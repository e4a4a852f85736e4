// What the screens tell a player, met through left clicks on a 540 x 960
// window (pixels, y up): each switch's ON or OFF in both languages, the
// purchase questions' lines and prices, the menu's best score, gem counts
// and gift badge, and the veil over a paused game.
#include <gmock/gmock.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/ui/Image.h"
#include "engine/ui/Switch.h"
#include "foundation/GameData.h"
#include "support/GameTest.h"

namespace tf::test {
namespace {

// Plays the game through injected mouse presses and reads the answers from the tree of game
// objects. A fixture's constructor hands over the stored preferences the game starts from, so a
// different starting state needs its own fixture. Every test first runs 3.5 seconds, past the
// loading, then clicks its way from screen to screen. A click lands on whatever the clicks before
// it left at that point, so their order matters. Texts and visibility are looked up by object
// name, and a name that is not found throws instead of passing as an empty text.
struct Spot {
  float x, y;
};
// On the menu.
const Spot kSettings{110, 80}, kStore{270, 80}, kGift{270, 140}, kPlay{270, 480};
// The side panels' close button.
const Spot kClose{270, 100};
// On the settings: the three switches, the Portuguese flag.
const Spot kVibration{420, 670}, kEffects{420, 580}, kMusic{420, 490}, kPortuguese{380, 360};
// In the store.
const Spot kForward{470, 610}, kBuy{270, 350}, kLives{370, 240}, kNo{360, 450};
// On the gift panel, and on the restart panel.
const Spot kCollect{270, 310}, kRestart{270, 220};

// Builds the preferences of a returning player. Saved(57, 120, 40) stores maxScore 57 and
// jewelsAmount [120,40], diamonds first and rubies second.
PrefMap Saved(int best, int diamonds, int rubies, PrefMap more = {}) {
  // A key already in `more` keeps its value, as emplace does not overwrite.
  more.emplace("GameDataInitialized", 1);
  more.emplace("GameData", R"({"skinIndex":0,"maxScore":)" + std::to_string(best) +
                               R"(,"lifeAmount":0,"jewelsAmount":[)" + std::to_string(diamonds) + "," +
                               std::to_string(rubies) + "]}");
  return more;
}

class Screens : public GameTest {
 protected:
  explicit Screens(PrefMap saved = {}, RuntimePlatform p = RuntimePlatform::LinuxPlayer)
      : GameTest(std::move(saved), p) {}
  // The frames run after the press, so what is read or clicked next meets its effect.
  void Click(Spot s, int frames = 24) {
    Engine::Current().Input().InjectMouseDown(0, {s.x, s.y});
    Frames(frames);
  }
  static std::string TextOf(const char* name) { return TextUnder("Canvas", name); }
  // Throws both when the object is missing and when it has no Text, so a renamed label cannot be
  // taken for a blank one.
  static std::string TextUnder(const char* parent, const char* name) {
    const GameObject* g = Under(Named(parent), name);
    const Text* t = g ? g->GetComponent<Text>() : nullptr;
    if (!t) throw std::logic_error(std::string("no label ") + name);
    return t->text;
  }
  // Whether `name`, somewhere under the active object `parent`, is shown.
  static bool Shown(const char* parent, const char* name) {
    // The search ignores whether a child is active, so a hidden object gives false and only a
    // missing one throws.
    const GameObject* g = Under(Named(parent), name);
    if (!g) throw std::logic_error(std::string("no ") + name);
    return g->activeInHierarchy();
  }
  static const GameObject& Named(const char* name) {
    const GameObject* g = GameObject::Find(name);
    if (!g) throw std::logic_error(std::string("no ") + name);
    return *g;
  }
  // Searches depth first, leaving out `g` itself. Where a name occurs twice, the first in that
  // order wins, so a narrower parent is the way to reach another.
  static const GameObject* Under(const GameObject& g, const char* name) {
    for (const auto& child : g.children()) {
      if (child->name == name) return child.get();
      if (const GameObject* found = Under(*child, name)) return found;
    }
    return nullptr;
  }
  // The order is vibration, effects, music, and the expected lists below follow it.
  std::vector<std::string> Captions() {
    return {TextOf("VIBRATIONState"), TextOf("EFFECTSState"), TextOf("MUSICState")};
  }
};

using ::testing::ElementsAre;

TEST_F(Screens, EverySwitchSaysWhetherItIsOnInEitherLanguage) {
  Seconds(3.5);
  Click(kSettings);
  EXPECT_THAT(Captions(), ElementsAre("ON", "ON", "ON"));
  Click(kVibration);
  Click(kMusic);
  EXPECT_THAT(Captions(), ElementsAre("OFF", "ON", "OFF"));
  Click(kPortuguese);
  // Changing the language alone must reword all three captions and leave the switches as they
  // were.
  EXPECT_THAT(Captions(), ElementsAre("DESLIGADO", "LIGADO", "DESLIGADO"));
  Click(kEffects);
  Click(kVibration);
  EXPECT_THAT(Captions(), ElementsAre("LIGADO", "DESLIGADO", "DESLIGADO"));
}

class StoredOff : public Screens {
 protected:
  // Nothing is stored for the music, so its switch shows the default, ON.
  StoredOff() : Screens({{"sfxAudio", 0}, {"shouldVibrate", 0}}) {}
};

TEST_F(StoredOff, SwitchesSetFromTheStoredValuesSayOffBeforeAnyClick) {
  Seconds(3.5);
  Click(kSettings);
  EXPECT_THAT(Captions(), ElementsAre("OFF", "OFF", "ON"));
}

class Questions : public Screens {
 protected:
  // Enough for both purchases, 60 diamonds and 15 rubies: the store asks no question about an
  // offer the player cannot pay.
  Questions() : Screens(Saved(0, 120, 40)) {}
  // Joined with a space, the lines compare as one sentence wherever it is broken. The question
  // must be open, or Named throws.
  std::string Lines() { return TextUnder("BuyQuestion", "Line1") + " " + TextUnder("BuyQuestion", "Line2"); }
  std::string PriceIcon() {
    const GameObject* g = Under(Named("BuyQuestion"), "PriceIcon");
    if (!g) throw std::logic_error("no price picture");
    return g->GetComponent<Image>()->sprite->name;
  }
};

TEST_F(Questions, ShowTheWholeQuestionOverTwoLinesAndThePriceInItsCurrency) {
  Seconds(3.5);
  Click(kStore);
  Click(kForward);
  Click(kBuy);
  EXPECT_EQ(Lines(), "YOU'RE BUYING CHICKEN FOR 60 DIAMONDS?");
  // The joined text alone would not show that both lines are in use.
  EXPECT_FALSE(TextUnder("BuyQuestion", "Line1").empty());
  EXPECT_FALSE(TextUnder("BuyQuestion", "Line2").empty());
  EXPECT_EQ(TextUnder("BuyQuestion", "Price"), "60");
  EXPECT_EQ(PriceIcon(), "diamond");
  // An open question holds the store, so it has to be answered before the offer can be switched.
  // NO spends nothing.
  Click(kNo);
  Click(kLives);
  Click(kBuy);
  EXPECT_EQ(Lines(), "YOU'RE BUYING ONE LIFE FOR 15 RUBIES?");
  EXPECT_EQ(TextUnder("BuyQuestion", "Price"), "15");
  EXPECT_EQ(PriceIcon(), "ruby");
}

// The currency named in the questions is the one paid, in either language.
TEST_F(Questions, NameTheCurrencyPaidInPortugueseToo) {
  Seconds(3.5);
  Click(kSettings);
  Click(kPortuguese);
  Click(kClose);
  Click(kStore);
  Click(kForward);
  Click(kBuy);
  EXPECT_EQ(Lines(), "QUER ADQUIRIR GALINHA POR 60 DIAMANTES?");
  Click(kNo);
  Click(kLives);
  Click(kBuy);
  EXPECT_EQ(Lines(), "QUER ADQUIRIR 1 VIDA POR 15x RUBIS?");
}

class Menu : public Screens {
 protected:
  Menu() : Screens(Saved(57, 120, 40)) {}
  std::vector<std::string> Figures() {
    return {TextUnder("Menu", "Best"), TextUnder("Menu", "Diamonds"), TextUnder("Menu", "Rubies")};
  }
};

TEST_F(Menu, ShowsTheBestScoreAndTheGemsAndMarksTheGiftWhileItWaits) {
  Seconds(3.5);
  EXPECT_THAT(Figures(), ElementsAre("57", "120", "40"));
  EXPECT_TRUE(Shown("Menu", "Badge")) << "today's gift waits";
  Click(kGift);
  Click(kCollect);
  Click(kClose);
  EXPECT_FALSE(Shown("Menu", "Badge")) << "collected";
  // 120 + 10 = 130 diamonds; the best score and the rubies stay.
  EXPECT_THAT(Figures(), ElementsAre("57", "130", "40")) << "the first day's ten diamonds";
}

class FirstBest : public Screens {
 protected:
  FirstBest() : Screens(Saved(0, 0, 0)) {}
};

TEST_F(FirstBest, TheMenuShowsTheBestScoreARunHasJustSet) {
  Seconds(3.5);
  EXPECT_EQ(TextUnder("Menu", "Best"), "0");
  Click(kPlay);  // how to play comes first
  Click(kPlay);
  // Nobody steers, so the run ends by itself. The limit of 1,800 frames keeps a run that never
  // ends from hanging the test, and the assertion after the loop tells the two apart.
  for (int i = 0; i < 60 * 30 && Panels() != std::vector<std::string>{"Restart"}; ++i) Frames(1);
  ASSERT_EQ(Panels(), std::vector<std::string>{"Restart"}) << "the cube fell at the first turn";
  Click(kRestart);
  const int best = GameData::GetSerializedInstance().maxScore;
  // With a best of 0 the last check would pass on the figure the menu showed before the run.
  ASSERT_GT(best, 0);
  EXPECT_EQ(TextUnder("Menu", "Best"), std::to_string(best));
}

struct VeilCase {
  const char* name;
  RuntimePlatform platform;
  const char* languageKey;  // the stored choice of language, "" for none
  const char* title;
  const char* note;
};
// Lets GoogleTest print a failing case by its name instead of its bytes.
std::ostream& operator<<(std::ostream& o, const VeilCase& c) {
  return o << c.name;
}

class Veil : public Screens, public ::testing::WithParamInterface<VeilCase> {
 protected:
  // Static because it runs to make the base class's argument, before the fixture itself is built.
  static PrefMap Prefs(const VeilCase& c) {
    PrefMap m;
    if (*c.languageKey) m.emplace(c.languageKey, 1);
    return m;
  }
  Veil() : Screens(Prefs(GetParam()), GetParam().platform) {}
};

TEST_P(Veil, CoversThePausedGameWithHowToGoOnAndLiftsOnResuming) {
  const VeilCase& c = GetParam();
  Seconds(3.5);
  // Asked from PauseCanvas, since Named finds active objects only and the veil is still hidden.
  // The texts under Veil are read once it is shown.
  EXPECT_FALSE(Shown("PauseCanvas", "Veil"));
  Application::NotifyPause(true);
  Frames(1);
  ASSERT_TRUE(Shown("PauseCanvas", "Veil"));
  EXPECT_EQ(TextUnder("Veil", "Title"), c.title);
  const bool touch = c.platform == RuntimePlatform::Android;
  EXPECT_EQ(Shown("PauseCanvas", "TouchNote"), touch);
  // Exactly one of the two notes may show: Android gets the touch one, other platforms the mouse
  // one.
  EXPECT_EQ(Shown("PauseCanvas", "MouseNote"), !touch);
  EXPECT_EQ(TextUnder("Veil", touch ? "TouchNote" : "MouseNote"), c.note);
  Application::NotifyPause(false);
  Frames(1);
  EXPECT_FALSE(Shown("PauseCanvas", "Veil"));
  // A second pause, in a run, shows it again.
  Click(kPlay);
  Click(kPlay);
  Application::NotifyPause(true);
  Frames(1);
  EXPECT_TRUE(Shown("PauseCanvas", "Veil"));
}

// The case's name becomes the end of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Veil,
                         ::testing::Values(VeilCase{"Desktop", RuntimePlatform::LinuxPlayer, "", "PAUSED",
                                                    "click to go on"},
                                           VeilCase{"DesktopPortuguese", RuntimePlatform::LinuxPlayer, "language",
                                                    "PAUSADO", "clique para continuar"},
                                           VeilCase{"Phone", RuntimePlatform::Android, "", "PAUSED", "tap to go on"}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace tf::test
