// The registries: loaded once by name, first-match lookups, shared records.
#include <gmock/gmock.h>

#include "content/Content.h"
#include "engine/Check.h"
#include "engine/Resources.h"
#include "foundation/MainAssets.h"
#include "foundation/ParticlesAssets.h"
#include "foundation/SoundsAssets.h"
#include "support/CerrCapture.h"
#include "support/EngineTest.h"

namespace tf::test {
namespace {

class Registries : public EngineTest {
 protected:
  // Registers the game's own set before each test, so a test that replaces or removes an entry
  // starts from a known state.
  Registries() { RegisterResources(); }
  ~Registries() override { RegisterResources(); }  // put the game's own registries back
};

TEST_F(Registries, LoadOnceAndReturnTheSameRegistry) {
  // Counted before the first use, so only the difference matters: two calls of I() raise it by
  // one, as the second gets the registry already loaded.
  const int before = engine().ResourceLoadCount();
  MainAssets& a = MainAssets::I();
  MainAssets& b = MainAssets::I();
  EXPECT_EQ(&a, &b);
  EXPECT_EQ(engine().ResourceLoadCount(), before + 1);
  EXPECT_FALSE(a.gameObject().activeInHierarchy());  // never placed in a scene
}

TEST_F(Registries, FirstMatchWinsAndAMissingEntryGivesNoPictureAndIsReported) {
  auto first = std::make_shared<Sprite>(Sprite{"first"});
  auto second = std::make_shared<Sprite>(Sprite{"second"});
  // Registered before the first I() of this test, because a registry already loaded would be
  // returned again. The lambda copies the two sprite pointers, so it holds them however late it
  // runs.
  Resources::Register(MainAssets::RESOURCE_NAME, [=](GameObject& root) {
    // Both entries carry the same type, so nothing but their order in the list decides which
    // sprite is found. The prize list is empty to make any gift lookup miss.
    root.AddComponent<MainAssets>(std::vector<ImageData>{{first, JewelType::Ruby}, {second, JewelType::Ruby}},
                                  std::vector<PrizeData>{});
  });
  EXPECT_EQ(MainAssets::I().GetSpriteForImage(JewelType::Ruby), first);
  CerrCapture log;
  EXPECT_EQ(MainAssets::I().GetSpriteForImage(JewelType::Diamond), nullptr);
  EXPECT_EQ(MainAssets::I().GetSpriteForImage(GiftType::Skin), nullptr);
  // Two misses, two reports, in the order of the calls: entry 1 belongs to the gift lookup. The
  // size is asserted first so that the index is valid.
  ASSERT_EQ(BrokenInvariants().size(), 2u);
  EXPECT_EQ(BrokenInvariants()[1].what, "a gift type without its picture");
}

TEST_F(Registries, AnInterfaceParticleWithoutEntryIsNoTemplate) {
  Resources::Register(ParticlesAssets::RESOURCE_NAME,
                      [](GameObject& root) { root.AddComponent<ParticlesAssets>(std::vector<InterfaceParticle>{}); });
  // An empty list gives a null pointer, not an exception, so a caller has to test the result
  // before using it as a template.
  EXPECT_EQ(ParticlesAssets::I().GetInterfaceParticle(InterfaceParticleType::Stars), nullptr);
}

TEST_F(Registries, AMissingResourceIsAClearError) {
  Resources::Unregister(SoundsAssets::RESOURCE_NAME);
  // I() returns a reference and has no null to give back, so a missing registration shows as an
  // exception.
  EXPECT_THROW(SoundsAssets::I(), std::logic_error);
}

TEST_F(Registries, TheGamesRegistriesHoldEveryEntryTheGameLooksUp) {
  const MainAssets& m = MainAssets::I();
  for (JewelType t : {JewelType::Diamond, JewelType::Ruby}) EXPECT_NO_THROW(m.GetSpriteForImage(t));
  for (GiftType t : {GiftType::Diamond, GiftType::Ruby, GiftType::Skin}) EXPECT_NO_THROW(m.GetSpriteForImage(t));
  for (InterfaceParticleType t :
       {InterfaceParticleType::Diamonds, InterfaceParticleType::Stars, InterfaceParticleType::Ruby}) {
    EXPECT_NE(ParticlesAssets::I().GetInterfaceParticle(t), nullptr);
  }
  const SoundsAssets& s = SoundsAssets::I();
  ASSERT_NE(s.soundObject, nullptr);
  EXPECT_FALSE(s.musicMixer->FindMatchingGroups("Master").empty());
  EXPECT_FALSE(s.sfxMixer->FindMatchingGroups("Master").empty());
  ASSERT_EQ(m.skinsData.size(), 7u);
  // A skin's index is its position in the list, so entry 5 has index 5. The size asserted above
  // also keeps the lookup of entry 5 below in range.
  for (size_t i = 0; i < m.skinsData.size(); ++i) EXPECT_EQ(m.skinsData[i]->index, static_cast<int>(i));
  EXPECT_EQ(m.skinsData[5]->sound, Sound::SkinPumpkin);
}

TEST(RegistriesAcrossRuns, GameSettingsIsSharedInARunAndAuthoredAgainInTheNext) {
  RegisterResources();
  {
    // A run of its own, ended by the closing brace before the next Engine is made. The resources
    // are registered once, ahead of both.
    Engine run;
    MainAssets::I().gameSettings->language = Language::PT;
    EXPECT_EQ(MainAssets::I().gameSettings->language, Language::PT);
  }
  Engine next;
  // The PT written in the first run is gone: the second engine loads the registry anew, with EN as
  // authored.
  EXPECT_EQ(MainAssets::I().gameSettings->language, Language::EN);
}

}  // namespace
}  // namespace tf::test
