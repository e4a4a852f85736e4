// A broken invariant in the game's own code never reaches the host as an
// error: the game logs what broke and where, takes the safe path, and plays
// on. Each case breaks one invariant in the real game, headless.
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Check.h"
#include "foundation/MainAssets.h"
#include "interface/Settings.h"
#include "level/TileManager.h"
#include "progress/StoreController.h"
#include "support/CerrCapture.h"
#include "support/GameTest.h"

namespace tf::test {
namespace {

class BrokenInvariants : public GameTest {};

struct Case {
  const char* name;
  const char* what;  // the report's words
  std::function<void()> breakIt;
  std::function<void()> checkSafePath;
};

TEST_F(BrokenInvariants, AreLoggedWithWhatAndWhereAndTheGameGoesOn) {
  auto urls = std::make_shared<RecordingUrlOpener>();
  Application::UseUrlOpener(urls);
  Seconds(4);  // past the loading screen, at the menu
  const std::vector<Case> cases = {
      {"a store offer that is none", "the store's offers are 0 (skins) and 1 (a life)",
       [this] { Find<StoreController>("StoreController").ChangeJewel(7); }, [] {}},
      {"a link to no network", "a link to an unknown network",
       [this] { Find<CreditsController>("CreditsController").GoToApp(static_cast<SocialMedia>(7)); },
       [&urls] { EXPECT_TRUE(urls->opened.empty()); }},
      {"a gem without its picture", "a gem type without its picture",
       [] { EXPECT_EQ(MainAssets::I().GetSpriteForImage(static_cast<JewelType>(9)), nullptr); }, [] {}},
      {"a language the report cannot name", "an unknown language",
       [] { EXPECT_STREQ(ToString(static_cast<Language>(5)), "?"); }, [] {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearBrokenInvariants();
    CerrCapture log;
    EXPECT_NO_THROW(c.breakIt());
    c.checkSafePath();
    ASSERT_EQ(tf::BrokenInvariants().size(), 1u);
    EXPECT_EQ(tf::BrokenInvariants().front().what, c.what);
    EXPECT_THAT(tf::BrokenInvariants().front().where, ::testing::MatchesRegex("src/[a-z]+/[A-Za-z]+\\.cpp:[0-9]+"));
    EXPECT_THAT(log.Text(), ::testing::HasSubstr(std::string("tilefall: ") + c.what));
    EXPECT_THAT(log.Text(), ::testing::HasSubstr(tf::BrokenInvariants().front().where));
    EXPECT_NO_THROW(Seconds(0.5));  // and the game plays on
  }
  Application::UseUrlOpener(std::make_shared<RecordingUrlOpener>());
}

// The tile path with no template for a tile type stops growing where it is
// and the run still goes on to its end, a fall, with the game's panels.
TEST_F(BrokenInvariants, APathWithoutATileTemplateEndsTheRunByAFall) {
  Seconds(4);
  auto& templates = Find<TileManager>("TileManager").tileTemplates;
  templates.clear();
  ClearBrokenInvariants();
  {
    CerrCapture log;
    StartRun();
    EXPECT_NO_THROW(Seconds(20));
  }
  ASSERT_FALSE(tf::BrokenInvariants().empty());
  EXPECT_EQ(tf::BrokenInvariants().front().what, "a tile type without a template");
  EXPECT_EQ(Player().playerState(), PlayerState::Dead);
}

}  // namespace
}  // namespace tf::test
