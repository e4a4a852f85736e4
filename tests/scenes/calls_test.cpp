// A script's `call` with an argument the operation cannot take, or where the
// scene shows no control for it: the script cannot go on (status 3), and one
// line names the call and why.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Runner.h"

namespace tf::test {
namespace {

namespace fs = std::filesystem;

struct CallCase {
  const char* name;
  std::string before;  // lines that bring the game where the call is made
  std::string call;
  std::string error;  // the whole message
  friend void PrintTo(const CallCase& c, std::ostream* os) { *os << c.name; }
};

const std::string kMenu = "wait 3.5\n";
// The store, opened with its button on the menu; the carousel on its first item.
const std::string kStore = "wait 3.5\nclick 270 78\nwait 1\n";
std::string Forward(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "call HorizontalSelector.ForwardClick\nwait 0.3\n";
  return s;
}

class RefusedCalls : public ::testing::TestWithParam<CallCase> {
 protected:
  RefusedCalls() {
    dir = fs::temp_directory_path() / ("tilefall-calls-" + std::to_string(::getpid()) + "-" + GetParam().name);
    fs::create_directories(dir);
  }
  ~RefusedCalls() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_P(RefusedCalls, StopTheScriptWithStatusThreeAndOneLine) {
  const CallCase& c = GetParam();
  const std::string script = c.before + c.call + "\nstate\n";
  int line = 1;
  for (char ch : c.before) line += ch == '\n';
  std::ofstream(dir / "script.txt") << script;
  tf::StringOut out, err;
  const int status = app::RunTilefall({"--headless", "--seed", "1", "--prefs", (dir / "prefs.json").string(),
                                       "--script", (dir / "script.txt").string()},
                                      out, err);
  EXPECT_EQ(status, 3);
  EXPECT_EQ(err.str(), "script:" + std::to_string(line) + ": " + c.error + "\n");
  EXPECT_EQ(out.str(), "");  // nothing after the refused call ran
}

const char* const kPanels = "(its panels: Menu, HowToPlay, InGame, Restart, Block, Shop, Credits, Settings, Gift)";

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedCalls,
    ::testing::Values(
        CallCase{"LanguageFive", kMenu, "call GeneralSettingsPanel.SetLanguageIndex 5",
                 "call GeneralSettingsPanel.SetLanguageIndex 5: it takes 0 (EN) or 1 (PT)"},
        CallCase{"LanguageWord", kMenu, "call GeneralSettingsPanel.SetLanguageIndex PT",
                 "call GeneralSettingsPanel.SetLanguageIndex PT: it takes 0 (EN) or 1 (PT)"},
        CallCase{"AppSeven", kMenu, "call CreditsController.GoToApp 7",
                 "call CreditsController.GoToApp 7: it takes 0 (Instagram) or 1 (Twitter)"},
        CallCase{"JewelTwo", kStore, "call StoreController.ChangeJewel 2",
                 "call StoreController.ChangeJewel 2: it takes 0 (diamonds) or 1 (rubies)"},
        CallCase{"PanelWithoutItsOwn", kMenu, "call MenuController.EnablePanel GemText",
                 std::string("call MenuController.EnablePanel GemText: the menu has no such panel ") + kPanels},
        CallCase{"NoPanelNamed", kMenu, "call MenuController.DisablePanel",
                 std::string("call MenuController.DisablePanel: it needs the name of a panel ") + kPanels},
        CallCase{"ArgumentForNone", kMenu, "call GiftController.EnableDailyGifts 3",
                 "call GiftController.EnableDailyGifts 3: it takes no argument"},
        CallCase{"BuyTheGiftSkin", kStore + Forward(5), "call StoreController.BuyItem",
                 "call StoreController.BuyItem: no item for sale here: PUMPKIN is not sold for gems"},
        CallCase{"BuyWhatIsOwned", kStore, "call StoreController.BuyItem",
                 "call StoreController.BuyItem: no item for sale here: CUBE is already bought"},
        CallCase{"PutOnWhatIsNotOwned", kStore + Forward(1), "call StoreController.UseItem",
                 "call StoreController.UseItem: CHICKEN is not the player's to put on"},
        // No rubies: BUY asks nothing, so there is no YES to say.
        CallCase{
            "YesToNoQuestion", kStore + "call StoreController.ChangeJewel 1\ncall StoreController.BuyLife\nwait 0.5\n",
            "call StoreController.BuyYes",
            "call StoreController.BuyYes: the store asks no question now (BuyItem or BuyLife asks it, when the player "
            "can pay)"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace tf::test
