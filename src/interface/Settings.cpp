/*
 * Keeps the player's choices in two places, the shared game settings object and PlayerPrefs. Each
 * panel reads its stored values in Start and passes them through the same setters that the
 * player's changes use, with a flag that keeps the start silent. A new language also goes out as
 * an event one frame later, and the labels swap their text on it. The credits links and the canvas
 * fitting branch on the platform in that same object, so it has to be set before they read it.
 */
#include "interface/Settings.h"

#include <algorithm>

#include "device/InGameSoundManager.h"
#include "device/VibrationUtils.h"
#include "engine/Application.h"
#include "engine/Check.h"
#include "engine/PageVibrator.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "foundation/BehaviourExtensions.h"
#include "foundation/InterfaceEvents.h"
#include "foundation/MainAssets.h"
#include "foundation/SoundsAssets.h"
#include "interface/SoundSettingsPanel.h"

namespace tf {

namespace {
void StoreChangeSound() {
  InGameSoundManager::PlaySound(Sound::StoreChange, MainAssets::I().soundSettings->storeChange);
}
// A switch never stored counts as on: the default is 1, and a stored value other than 0 reads as
// on too.
bool StoredSwitch(const char* key) {
  return PlayerPrefs::GetInt(key, 1) != 0;
}
}  // namespace

// ---- vibration and language ----

void GeneralSettingsPanel::Start() {
  gameSettings = MainAssets::I().gameSettings;
  vibrationToggle->onValueChanged = [this](bool v) { HandleShouldVibrate(v); };
  const bool v = StoredSwitch("shouldVibrate");
  vibrationToggle->isOn = v;
  // Silent, but it still writes the value back, so the key exists after the first start.
  SetShouldVibrate(v, false);
  // A browser with nothing to shake shows the switch, dimmed and untouchable.
  if (PageVibrator::Current() && !VibrationUtils::HasVibrator()) vibrationToggle->interactable = false;
  // The player's own choice from an earlier start; the device's language
  // until there is one (or when the stored one is not a language).
  const int chosen = PlayerPrefs::GetInt(LANGUAGE, -1);
  // SetLanguage indexes the buttons with at(), which throws out of range; with two buttons, a
  // stored 2 is refused here.
  const bool known = PlayerPrefs::HasKey(LANGUAGE) && chosen >= 0 && chosen < static_cast<int>(languageButtons.size());
  // The fallback is not stored, so the device is asked again at each start until the player
  // chooses.
  SetLanguage(known ? chosen : Application::systemLanguage() == SystemLanguage::Portuguese ? 1 : 0, false);
}

void GeneralSettingsPanel::SetLanguageIndex(int index) {
  SetLanguage(index, true);
  PlayerPrefs::SetInt(LANGUAGE, index);
}

void GeneralSettingsPanel::SetShouldVibrate(bool value, bool shouldPlay) {
  gameSettings->shouldVibrate = value;
  PlayerPrefs::SetInt("shouldVibrate", value ? 1 : 0);
  if (shouldPlay) StoreChangeSound();
}

void GeneralSettingsPanel::SetLanguage(int index, bool shouldPlay) {
  const auto language = static_cast<Language>(index);
  // The lambda copies the language and runs a frame later, when the field below already holds the
  // new value.
  BehaviourExtensions::CallActionNextFrame(*this,
                                           [language] { InterfaceEvents::LanguageChangeEvent.Invoke(language); });
  gameSettings->language = language;
  languageButtons.at(static_cast<size_t>(index))->TurnOn();
  // Only one button may look chosen, so the others are turned off whatever they showed before.
  for (size_t i = 0; i < languageButtons.size(); ++i) {
    if (i != static_cast<size_t>(index)) languageButtons[i]->TurnOff();
  }
  if (shouldPlay) StoreChangeSound();
}

void LanguageButtonController::TurnOn() {
  flagImage->color = {1, 1, 1, 1};
  checkImage->sprite = buttonSprites.at(1);
}

void LanguageButtonController::TurnOff() {
  flagImage->color = {0.5f, 0.5f, 0.5f, 1};
  checkImage->sprite = buttonSprites.at(0);
}

// ---- effects and music ----

void SoundSettingsPanel::Start() {
  gameSettings = MainAssets::I().gameSettings;
  Publish(SoundsAssets::I().musicMixer, SoundsAssets::I().sfxMixer);
  settings.at(0)->onValueChanged = [this](bool v) { HandleSfxEvent(v); };
  settings.at(1)->onValueChanged = [this](bool v) { HandleMusicEvent(v); };
  const bool e = StoredSwitch("sfxAudio");
  settings[0]->isOn = e;
  const bool m = StoredSwitch("musicAudio");
  settings[1]->isOn = m;
  // With false, a stored off stops the music, but a stored on does not start it from here.
  SetMusicLevel(m, false);
  SetSfxLevel(e, false);
}

void SoundSettingsPanel::SetMusicLevel(bool value, bool playSound) {
  gameSettings->shouldPlayMusic = value;
  if (!value) {
    InGameSoundManager::StopMusic();
  } else if (playSound) {
    InGameSoundManager::PlayMusic(Music::Game, MainAssets::I().soundSettings->gameMusic);
  }
  PlayerPrefs::SetInt("musicAudio", value ? 1 : 0);
  if (playSound) StoreChangeSound();
}

void SoundSettingsPanel::SetSfxLevel(bool value, bool playSound) {
  gameSettings->shouldPlaySfx = value;
  PlayerPrefs::SetInt("sfxAudio", value ? 1 : 0);
  if (playSound) StoreChangeSound();
}

// ---- translated labels ----

void TextLanguageController::Start() {
  InterfaceEvents::LanguageChangeEvent.AddListener(*this, [this](Language l) { ChangeLanguage(l); });
  text = GetComponent<Text>();
  // The event only tells of changes, so a label that starts later takes the current language here;
  // the text component must be found first.
  ChangeLanguage(MainAssets::I().gameSettings->language);
}

void TextLanguageController::ChangeLanguage(Language newLanguage) {
  // Needs an entry for the language's number: at() throws when it is missing.
  text->text = texts.at(static_cast<size_t>(newLanguage));
}

// ---- credits ----

void CreditsController::Start() {
  settings = MainAssets::I().gameSettings;
}

void CreditsController::GoToApp(SocialMedia socialMedia) {
  InGameSoundManager::PlaySound(Sound::UseItem, MainAssets::I().soundSettings->useItem);
  const bool desk = settings->currentPlatform == CurrentPlatform::MouseAndKeys;
  switch (socialMedia) {
    case SocialMedia::Twitter: Application::OpenURL(desk ? twitterDesk : twitterMobile); return;
    case SocialMedia::Instagram: Application::OpenURL(desk ? instagramDesk : instagramMobile); return;
  }
  TF_CHECK(false, "a link to an unknown network") {}
}

// ---- how to play ----

void HowToPlay::Start() {
  // The words of the input the player has in hand: a touch screen's, or a
  // mouse's and keyboard's.
  const bool desk = !Application::touchScreen();
  mobilePanel->SetActive(!desk);
  desktopPanel->SetActive(desk);
}

// ---- safe area ----

std::vector<CanvasHelper*>& CanvasHelper::Helpers() {
  static std::vector<CanvasHelper*> helpers;
  return helpers;
}

void CanvasHelper::Awake() {
  settings = MainAssets::I().gameSettings;
  if (settings->currentPlatform == CurrentPlatform::MouseAndKeys) {
    // The browser has no notches: nothing to fit, and no helper is kept.
    Retire();
    return;
  }
  auto& h = Helpers();
  if (std::find(h.begin(), h.end(), this) == h.end()) h.push_back(this);
  canvas = GetComponent<Canvas>();
  for (const auto& child : gameObject().children()) {
    // If no child has this name the handle stays empty, and ApplySafeArea returns without fitting
    // or retiring.
    if (child->name == PANEL_DATA) safeAreaTransform = child->GetComponent<RectTransform>();
  }
}

void CanvasHelper::ApplySafeArea() {
  if (!safeAreaTransform) return;
  const Rect safe = Screen::safeArea();
  const auto w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  // Anchors are fractions of the screen. On a 1000 by 2000 screen whose safe area starts at (0,
  // 100) and measures 1000 by 1800, they run from (0, 0.05) to (1, 0.95).
  safeAreaTransform->anchorMin = {safe.x / w, safe.y / h};
  safeAreaTransform->anchorMax = {(safe.x + safe.width) / w, (safe.y + safe.height) / h};
  BehaviourExtensions::CallActionNextFrame(*this, [this] { Retire(); });
}

// Components are not destroyed one by one here: a helper that has done its
// work leaves the list and is switched off, which is the same to the game.
void CanvasHelper::Retire() {
  OnDestroy();
  retired_ = true;
  enabled(false);
}

// Can run several times, from Retire, the engine's hook and the destructor: erasing a pointer that
// is already gone changes nothing.
void CanvasHelper::OnDestroy() {
  auto& h = Helpers();
  h.erase(std::remove(h.begin(), h.end(), this), h.end());
}

}  // namespace tf
