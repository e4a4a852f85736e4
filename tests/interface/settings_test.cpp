// Settings, language, credits, how to play and the safe-area helper in the
// real interface scene.
#include "interface/Settings.h"

#include <gmock/gmock.h>

#include <cstdlib>

#include "device/InGameSoundManager.h"
#include "engine/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "interface/SoundSettingsPanel.h"
#include "support/GameTest.h"

namespace tf::test {
namespace {

class Settings : public GameTest {
 protected:
  explicit Settings(PrefMap saved = {}, RuntimePlatform p = RuntimePlatform::LinuxPlayer)
      : GameTest(std::move(saved), p) {}
  // The name must be that of an object in the loaded scene that carries a Switch; the result is
  // dereferenced unchecked.
  Switch& SwitchNamed(const char* name) { return *GameObject::Find(name)->GetComponent<Switch>(); }
  Text& Label(GameObject& parent, const char* name) { return *parent.FindChild(name)->GetComponent<Text>(); }
};

TEST_F(Settings, AFreshInstallComesUpWithEverythingOnAndWritesTheKeys) {
  Seconds(0.2);
  // The default of -1 tells a key that was never written from a switch stored as 0.
  for (const char* key : {"shouldVibrate", "sfxAudio", "musicAudio"}) EXPECT_EQ(PlayerPrefs::GetInt(key, -1), 1) << key;
  for (const char* s : {"VIBRATIONSwitch", "EFFECTSSwitch", "MUSICSwitch"}) EXPECT_TRUE(SwitchNamed(s).isOn) << s;
  EXPECT_NE(SoundSettingsPanel::GetSfxAudioMixer(), nullptr);  // published for the sound manager
}

class StoredSwitches : public Settings {
 protected:
  // The 2 is neither of the values a switch is saved as; the test follows it to a setting that is
  // on and a stored 1.
  StoredSwitches() : Settings({{"shouldVibrate", 2}, {"sfxAudio", 0}, {"musicAudio", 0}}) {}
};

TEST_F(StoredSwitches, AreAppliedAndRewritten) {
  Seconds(0.2);
  EXPECT_EQ(PlayerPrefs::GetInt("shouldVibrate"), 1);  // 2 reads as on
  const GameSettings& g = *MainAssets::I().gameSettings;
  EXPECT_TRUE(g.shouldVibrate);
  EXPECT_FALSE(g.shouldPlaySfx);
  EXPECT_FALSE(g.shouldPlayMusic);
  EXPECT_EQ(InGameSoundManager::PlayingMusic(), std::nullopt);  // the loading music was stopped
  // Drops what was played during start-up, so that the counts below come from the toggles alone.
  // The count stays at 1 after the second toggle, as effects are off by then.
  audio_->Clear();
  SwitchNamed("EFFECTSSwitch").Toggle();  // on: the confirmation is heard
  EXPECT_EQ(audio_->played.size(), 1u);
  SwitchNamed("EFFECTSSwitch").Toggle();  // off: not heard
  EXPECT_EQ(audio_->played.size(), 1u);
  SwitchNamed("MUSICSwitch").Toggle();
  EXPECT_EQ(InGameSoundManager::PlayingMusic(), Music::Game);
  EXPECT_EQ(PlayerPrefs::GetInt("musicAudio"), 1);
}

TEST_F(Settings, ChoosingALanguageSwitchesEveryLabelAtTheEndOfTheFrame) {
  Seconds(0.2);
  GameObject& howTo = *GameObject::Find("HowToPlay");
  EXPECT_EQ(Label(howTo, "Title").text, "HOW TO PLAY");
  auto& panel = Find<GeneralSettingsPanel>("GeneralSettingsPanel");
  // Index 1 is Portuguese. The setting changes at once but the labels only in the next frame, so
  // within this frame the two disagree.
  panel.SetLanguageIndex(1);
  EXPECT_EQ(MainAssets::I().gameSettings->language, Language::PT);
  EXPECT_EQ(Label(howTo, "Title").text, "HOW TO PLAY");  // the event goes out at the end of the frame
  Frames(1);
  EXPECT_EQ(Label(howTo, "Title").text, "COMO JOGAR");
  GameObject& pt = *GameObject::Find("PORTUGUÊS");
  GameObject& en = *GameObject::Find("ENGLISH");
  EXPECT_EQ(pt.GetComponent<Image>()->color, (Color{1, 1, 1, 1}));
  EXPECT_EQ(en.GetComponent<Image>()->color, (Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_EQ(pt.FindChild("Check")->GetComponent<Image>()->sprite->name, "checked");
  EXPECT_EQ(en.FindChild("Check")->GetComponent<Image>()->sprite->name, "unchecked");
}

TEST_F(Settings, TheDesktopGetsTheDesktopLinksAndHowToPlay) {
  // Put in before any link is followed, so that the addresses are recorded in order and no browser
  // opens. Application keeps the opener beyond this test, hence the fresh one at the end.
  auto urls = std::make_shared<RecordingUrlOpener>();
  Application::UseUrlOpener(urls);
  Seconds(0.2);
  Find<CreditsController>("CreditsController").GoToApp(SocialMedia::Twitter);
  Find<CreditsController>("CreditsController").GoToApp(SocialMedia::Instagram);
  EXPECT_THAT(urls->opened, ::testing::ElementsAre("https://tilefall.example/social/twitter",
                                                   "https://tilefall.example/social/instagram"));
  EXPECT_FALSE(GameObject::Find("HowToPlay")->FindChild("Mobile")->activeSelf());
  EXPECT_TRUE(GameObject::Find("HowToPlay")->FindChild("Desktop")->activeSelf());
  EXPECT_TRUE(CanvasHelper::Helpers().empty());  // nothing to fit in a browser or desktop window
  Application::UseUrlOpener(std::make_shared<RecordingUrlOpener>());
}

class PortugueseDevice : public Settings {
 protected:
  PortugueseDevice() : Settings({}, RuntimePlatform::Android) { setenv("LC_ALL", "pt_BR.UTF-8", 1); }
  // Undoes the locale for the tests that follow in the same process.
  ~PortugueseDevice() override { setenv("LC_ALL", "C.UTF-8", 1); }
};

TEST_F(PortugueseDevice, StartsInPortugueseWithTheTouchVariant) {
  Seconds(0.2);
  EXPECT_EQ(MainAssets::I().gameSettings->language, Language::PT);
  EXPECT_EQ(Label(*GameObject::Find("HowToPlay"), "Title").text, "COMO JOGAR");
  EXPECT_TRUE(GameObject::Find("HowToPlay")->FindChild("Mobile")->activeSelf());
}

class PhoneWithANotch : public Settings {
 protected:
  PhoneWithANotch() : Settings({}, RuntimePlatform::Android) {}
  // The safe area is kept by Screen, not by the fixture, so the notch would otherwise stay for
  // later tests.
  ~PhoneWithANotch() override { Screen::UseWholeScreenAsSafeArea(); }
  // The height of the title's centre in pixels, y up, as laid out for a 540 x 960 window. It is -1
  // when the title is not among the laid-out elements, which no expected height matches.
  float TitleHeight() {
    GameObject& canvas = *GameObject::Find("Canvas");
    std::vector<UiElement> laidOut;
    LayoutCanvas(canvas, false, GameViewport(540, 960), laidOut);
    // Reached step by step from the menu, because other panels, such as HowToPlay, have a child
    // named Title as well.
    const GameObject* title = GameObject::Find("Menu")->FindChild("Logo")->FindChild("Title");
    for (const UiElement& e : laidOut) {
      if (e.object == title) return e.centre.y;
    }
    return -1;
  }
};

TEST_F(PhoneWithANotch, TheContentIsFittedIntoTheSafeAreaOnce) {
  // Set before the first frame runs, so that the fitting already finds the notch when the scene
  // comes up.
  Screen::SetSafeArea({0, 0, 540, 900});  // 60 pixels at the top are the notch's
  Seconds(3.5);
  const auto* panel = GameObject::Find("Canvas")->FindChild("PanelData")->GetComponent<RectTransform>();
  EXPECT_EQ(panel->anchorMin, (Vector2{0, 0}));
  // The safe 900 of 960 pixels give an upper anchor of 0.9375. The panel's middle falls from 480
  // to 450, and the title, 290 above it, from 770 to 740.
  EXPECT_EQ(panel->anchorMax, (Vector2{1, 900.0f / 960}));
  // The whole menu moves down by half the notch, out from under it.
  EXPECT_FLOAT_EQ(TitleHeight(), 480 + 290 - 30);
  EXPECT_TRUE(CanvasHelper::Helpers().empty());  // its work done
}

}  // namespace
}  // namespace tf::test
