// The language as a player meets it: every authored text in both
// languages after a choice made by clicks on the settings screen, and the
// choice kept for the next start of the game.
#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/Runner.h"
#include "engine/ui/Text.h"
#include "interface/Settings.h"
#include "support/GameTest.h"

namespace tf::test {
namespace {

namespace fs = std::filesystem;

// Clicks at pixels of the 540 x 960 screen, y up.
constexpr float SETTINGS_X = 110, MENU_ROW_Y = 80;  // the menu's "SETTINGS"
// The two flags share one height and differ only in x. The script in LanguageAcrossStarts spells
// out the same pixels as text, so a moved button has to be changed in both places.
constexpr float PORTUGUESE_X = 380, ENGLISH_X = 160, FLAGS_Y = 360;
constexpr float CLOSE_X = 270, CLOSE_Y = 100;

class Languages : public GameTest {
 protected:
  explicit Languages(PrefMap saved = {}, RuntimePlatform platform = RuntimePlatform::LinuxPlayer)
      : GameTest(std::move(saved), platform) {
    // C.UTF-8 names neither language, and the last argument replaces a value already set, so the
    // machine's own locale has no say in the language a test starts in.
    setenv("LC_ALL", "C.UTF-8", 1);
  }
  void Click(float x, float y) {
    Engine::Current().Input().InjectMouseDown(0, {x, y});
    Frames(1);
  }
  // Expects the menu on screen. The waits give the settings screen time to open before the flag is
  // clicked, and to close before the test goes on.
  void ChooseInSettings(float flagX) {
    Click(SETTINGS_X, MENU_ROW_Y);
    Seconds(0.6);
    Click(flagX, FLAGS_Y);
    Click(CLOSE_X, CLOSE_Y);
    Seconds(0.6);
  }
  // The label at a path of child names under the interface's content panel.
  static std::string TextAt(const std::string& path) {
    GameObject* g = GameObject::Find(CanvasHelper::PANEL_DATA);
    std::istringstream names(path);
    // Goes down one level for each name, so "Menu/Logo/Tagline" takes three steps; a name that is
    // not found leaves g null and ends the loop. Children are taken whether active or not, so
    // labels of hidden panels can be read too.
    for (std::string name; g && std::getline(names, name, '/');) {
      GameObject* next = nullptr;
      for (const auto& child : g->children()) {
        if (child->name == name) next = child.get();
      }
      g = next;
    }
    // A broken path gives a text of its own, so that the comparison fails and shows the path. An
    // object that is found must carry a Text.
    return g ? g->GetComponent<Text>()->text : "(no " + path + ")";
  }
};

struct Authored {
  const char* path;
  const char* en;
  const char* pt;
};

const Authored kTexts[] = {
    {"Menu/Logo/Tagline", "turn  -  jump  -  don't fall", "vire  -  pule  -  não caia"},
    {"Block/Loading", "LOADING", "CARREGANDO"},
    {"Restart/ScoreTitle", "SCORE", "PONTOS"},
    {"Restart/BestTitle", "BEST", "RECORDE"},
    {"Restart/NewMaxScore/Label", "NEW BEST!", "NOVO RECORDE!"},
    {"Restart/ContinuePanel/Continue", "CONTINUE", "CONTINUAR"},
    {"Restart/ContinueQuestion/YesLabel", "YES", "SIM"},
    {"Restart/ContinueQuestion/NoLabel", "NO", "NÃO"},
    {"Shop/BuyQuestion/YesLabel", "YES", "SIM"},
    {"Shop/BuyQuestion/NoLabel", "NO", "NÃO"},
};

// The words that name the input: a mouse's and keyboard's, or a touch screen's.
const std::vector<Authored> kMouseTexts = {
    {"Menu/TapToPlay", "CLICK TO PLAY", "CLIQUE PARA JOGAR"},
    {"Restart/TapToPlay/Label", "CLICK TO RESTART", "CLIQUE PARA REINICIAR"},
    {"HowToPlay/Desktop/Turn", "LEFT CLICK", "CLIQUE ESQUERDO"},
    {"HowToPlay/Desktop/TurnKeys", "or SPACE / ENTER", "ou ESPAÇO / ENTER"},
    {"HowToPlay/Desktop/JumpKeys", "or UP ARROW / W", "ou SETA PARA CIMA / W"},
    {"HowToPlay/Desktop/PauseKey", "ESC pauses", "ESC pausa"},
    {"HowToPlay/Desktop/Start", "CLICK TO START", "CLIQUE PARA COMEÇAR"},
};
// The first two paths are also in kMouseTexts, with other words: one label serves both inputs. The
// how-to-play lines stand under Mobile instead of Desktop.
const std::vector<Authored> kTouchTexts = {
    {"Menu/TapToPlay", "TAP TO PLAY", "TOQUE PARA JOGAR"},
    {"Restart/TapToPlay/Label", "TAP TO RESTART", "TOQUE PARA REINICIAR"},
    {"HowToPlay/Mobile/Turn", "TAP", "TOQUE"},
    {"HowToPlay/Mobile/Jump", "SWIPE UP", "DESLIZE PARA CIMA"},
    {"HowToPlay/Mobile/Start", "TAP TO START", "TOQUE PARA COMEÇAR"},
};

TEST_F(Languages, EveryAuthoredTextFollowsTheLanguageButtons) {
  Seconds(3.5);
  ChooseInSettings(PORTUGUESE_X);
  // A run of some seconds to its end, so that the new best score is shown.
  Menu().StartGameButton("Menu");
  Frames(1);
  Menu().StartGameButton("HowToPlay");
  autoplay = true;
  Seconds(5);
  autoplay = false;
  // At most 1800 frames, 30 seconds at 60 a second. The loop also ends when that limit is reached,
  // which is why the death is asserted after it.
  for (int i = 0; i < 60 * 30 && Player().playerState() != PlayerState::Dead; ++i) Frames(1);
  ASSERT_EQ(Player().playerState(), PlayerState::Dead);
  Seconds(1);
  for (const Authored& t : kTexts) EXPECT_EQ(TextAt(t.path), t.pt) << t.path;
  for (const Authored& t : kMouseTexts) EXPECT_EQ(TextAt(t.path), t.pt) << t.path;

  // ChooseInSettings needs the menu again. The second pass over the same tables shows that the
  // labels also change back to English.
  RestartPanel().RestartGame();
  Seconds(1);
  ChooseInSettings(ENGLISH_X);
  for (const Authored& t : kTexts) EXPECT_EQ(TextAt(t.path), t.en) << t.path;
  for (const Authored& t : kMouseTexts) EXPECT_EQ(TextAt(t.path), t.en) << t.path;
}

class PhoneLanguages : public Languages {
 protected:
  PhoneLanguages() : Languages({}, RuntimePlatform::Android) {}
};

// No run is played here: the restart and how-to-play labels are read without their panels being
// brought up.
TEST_F(PhoneLanguages, TheWordsOfATouchScreenFollowTheLanguageButtons) {
  Seconds(3.5);
  ChooseInSettings(PORTUGUESE_X);
  for (const Authored& t : kTouchTexts) EXPECT_EQ(TextAt(t.path), t.pt) << t.path;
  ChooseInSettings(ENGLISH_X);
  for (const Authored& t : kTouchTexts) EXPECT_EQ(TextAt(t.path), t.en) << t.path;
}

struct StartCase {
  const char* name;
  const char* device;  // LC_ALL
  PrefMap saved;
  Language language;        // at start
  const char* storedAfter;  // the key after start-up, "(absent)" when there is none
};

// GoogleTest finds this by the argument's type; without it a failing case would be printed as the
// bytes of the struct.
void PrintTo(const StartCase& c, std::ostream* os) {
  *os << c.name;
}

class LanguageAtStart : public GameTest, public ::testing::WithParamInterface<StartCase> {
 protected:
  // GoogleTest sets the parameter before it builds the fixture, so GetParam works here. The locale
  // is set only after GameTest is built, and the cases rely on the game reading it later than
  // that.
  LanguageAtStart() : GameTest(GetParam().saved) { setenv("LC_ALL", GetParam().device, 1); }
  // The environment belongs to the whole process, so a Portuguese locale left here would reach the
  // tests that run next.
  ~LanguageAtStart() override { setenv("LC_ALL", "C.UTF-8", 1); }
};

TEST_P(LanguageAtStart, IsThePlayersChoiceElseTheDevicesAndTheStoredKeyIsLeftAsItWas) {
  Seconds(0.5);
  EXPECT_EQ(MainAssets::I().gameSettings->language, GetParam().language);
  // The type is checked before the value is read, as the key may hold a number or a text: 7 gives
  // "7" and "EN" stays "EN". HasKey comes first because at() throws on a missing key.
  const std::string stored =
      !PlayerPrefs::HasKey(GeneralSettingsPanel::LANGUAGE) ? "(absent)"
      : std::holds_alternative<int>(PlayerPrefs::Store().Values().at(GeneralSettingsPanel::LANGUAGE))
          ? std::to_string(PlayerPrefs::GetInt(GeneralSettingsPanel::LANGUAGE))
          : PlayerPrefs::GetString(GeneralSettingsPanel::LANGUAGE);
  EXPECT_EQ(stored, GetParam().storedAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, LanguageAtStart,
    ::testing::Values(
        StartCase{"NothingChosenOnAnEnglishDevice", "en_GB.UTF-8", {}, Language::EN, "(absent)"},
        StartCase{"NothingChosenOnAPortugueseDevice", "pt_PT.UTF-8", {}, Language::PT, "(absent)"},
        StartCase{"PortugueseChosenOnAnEnglishDevice", "en_US.UTF-8", {{"language", 1}}, Language::PT, "1"},
        StartCase{"EnglishChosenOnAPortugueseDevice", "pt_BR.UTF-8", {{"language", 0}}, Language::EN, "0"},
        // A value the game never writes: the device's language, the value kept.
        StartCase{"NotALanguage", "pt_BR.UTF-8", {{"language", 7}}, Language::PT, "7"},
        StartCase{"ANegativeValue", "en_US.UTF-8", {{"language", -1}}, Language::EN, "-1"},
        StartCase{"AText", "pt_BR.UTF-8", {{"language", "EN"}}, Language::PT, "EN"}),
    [](const ::testing::TestParamInfo<StartCase>& param) { return std::string(param.param.name); });

// Two starts of the program sharing one preference file: the language
// chosen in the first is the one the second comes up in.
TEST(LanguageAcrossStarts, TheChoiceOfOneStartIsTheNextStartsLanguage) {
  const fs::path dir = fs::temp_directory_path() / ("tilefall-language-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  setenv("LC_ALL", "C.UTF-8", 1);
  auto start = [&](const std::string& script) {
    // The unnamed stream is destroyed at the end of this statement, so the script is written out
    // and closed before the game opens it.
    std::ofstream(dir / "script.txt") << script;
    tf::StringOut out, err;
    EXPECT_EQ(app::RunTilefall({"--headless", "--seed", "4", "--prefs", (dir / "prefs.json").string(), "--script",
                                (dir / "script.txt").string()},
                               out, err),
              0)
        << err.str();
    std::istringstream lines(out.str());
    std::string first;
    std::getline(lines, first);
    return nlohmann::json::parse(first)["language"].get<std::string>();
  };
  const std::string clicks = "wait 3.5\nclick 110 80\nwait 0.6\nclick 380 360\nwait 0.1\nclick 270 100\nwait 0.6\n";
  EXPECT_EQ(start(clicks + "state\nquit\n"), "PT");
  // This start clicks nothing and the locale names no language, so "PT" can only come from the
  // preference file.
  EXPECT_EQ(start("wait 0.5\nstate\nquit\n"), "PT");
  // Quits with the settings screen still open, so the choice must be stored by the click on the
  // flag, not by closing the screen.
  EXPECT_EQ(start("wait 3.5\nclick 110 80\nwait 0.6\nclick 160 360\nwait 0.1\nstate\nquit\n"), "EN");
  EXPECT_EQ(start("wait 0.5\nstate\nquit\n"), "EN");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tf::test
