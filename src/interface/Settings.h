// The settings screen's vibration switch and language buttons, the
// translated labels, the credits links, the how-to-play variants and the
// safe-area fitting of a canvas.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Switch.h"
#include "engine/ui/Text.h"
#include "foundation/GameSettings.h"
#include "foundation/GameTypes.h"

namespace tf {

// Shows one language as chosen or not; the settings panel decides which, and the button keeps no
// flag itself.
class LanguageButtonController : public Behaviour {
 public:
  const char* ClassName() const override { return "LanguageButtonController"; }
  Handle<Image> flagImage;
  Handle<Image> checkImage;
  std::vector<std::shared_ptr<Sprite>> buttonSprites;  // [0] not chosen, [1] chosen
  void TurnOn();
  void TurnOff();
};

// A button's position in the list is the number that is stored and cast to Language, so reordering
// the buttons changes what a stored choice means.
class GeneralSettingsPanel : public Behaviour {
 public:
  const char* ClassName() const override { return "GeneralSettingsPanel"; }
  // The language the player chose, kept for the next starts.
  static constexpr const char* LANGUAGE = "language";
  Handle<Switch> vibrationToggle;
  std::vector<Handle<LanguageButtonController>> languageButtons;  // by Language

  void Start() override;
  void SetLanguageIndex(int index);
  void HandleShouldVibrate(bool value) { SetShouldVibrate(value, true); }

 private:
  // Shared by Start and the switch's handler; shouldPlay is true only for the handler.
  void SetShouldVibrate(bool value, bool shouldPlay);
  void SetLanguage(int index, bool shouldPlay);
  std::shared_ptr<GameSettings> gameSettings;
};

class TextLanguageController : public Behaviour {
 public:
  const char* ClassName() const override { return "TextLanguageController"; }
  // Without translations, texts starts empty and must be filled before Start, which reads it with
  // at().
  explicit TextLanguageController(std::vector<std::string> translations = {}) : texts(std::move(translations)) {}
  std::vector<std::string> texts;  // by Language
  void Start() override;
  void ChangeLanguage(Language newLanguage);

 private:
  // Found in Start; ChangeLanguage writes through it.
  Handle<Text> text;
};

class CreditsController : public Behaviour {
 public:
  const char* ClassName() const override { return "CreditsController"; }
  std::string twitterMobile, twitterDesk, instagramMobile, instagramDesk;
  void Start() override;
  void GoToApp(SocialMedia socialMedia);

 private:
  std::shared_ptr<GameSettings> settings;
};

// After Start exactly one of the two panels is active.
class HowToPlay : public Behaviour {
 public:
  const char* ClassName() const override { return "HowToPlay"; }
  Handle<GameObject> mobilePanel;
  Handle<GameObject> desktopPanel;
  void Start() override;
};

// Registers in Awake, fits in Start and retires a frame later. The shared list holds plain
// pointers and owns nothing, so a helper has to take itself off before it dies.
class CanvasHelper : public Behaviour {
 public:
  const char* ClassName() const override { return "CanvasHelper"; }
  static constexpr const char* PANEL_DATA = "PanelData";
  static std::vector<CanvasHelper*>& Helpers();
  void Awake() override;
  void Start() override { ApplySafeArea(); }
  void OnDestroy() override;
  // Inside a destructor the call resolves to this class's own OnDestroy, even for an object of a
  // derived type.
  ~CanvasHelper() override { OnDestroy(); }  // also when its scene goes without hooks
  bool retired() const { return retired_; }

 private:
  void ApplySafeArea();
  void Retire();
  bool retired_ = false;
  Handle<Canvas> canvas;
  Handle<RectTransform> safeAreaTransform;
  std::shared_ptr<GameSettings> settings;
};

}  // namespace tf
