/*
 * Turns calls and game events into animator states on the panels. Start subscribes to the events;
 * callers of the public methods pass a panel's name, which ParsePlace turns into a MenuPlace, and
 * Play finds that place's animator. isShowingPanel is the shared lock: while it is set,
 * EnablePanel and StartGameButton do nothing. restartWords_ remembers which prompt the menu shows,
 * so that a change of language can write it again.
 */
#include "interface/MenuController.h"

#include "device/InGameSoundManager.h"
#include "engine/Application.h"
#include "engine/Check.h"
#include "foundation/GameEvents.h"
#include "foundation/InterfaceEvents.h"
#include "foundation/MainAssets.h"
#include "foundation/PlayerEvents.h"
#include "foundation/StaticGameController.h"

namespace tf {

namespace {
// The places ParsePlace can recognise; one left out here would be read as Menu.
constexpr MenuController::MenuPlace kPlaces[] = {
    MenuController::MenuPlace::Menu,     MenuController::MenuPlace::Shop,   MenuController::MenuPlace::Credits,
    MenuController::MenuPlace::Settings, MenuController::MenuPlace::Gift,   MenuController::MenuPlace::HowToPlay,
    MenuController::MenuPlace::Restart,  MenuController::MenuPlace::InGame, MenuController::MenuPlace::GemText,
    MenuController::MenuPlace::Block};
}  // namespace

const char* MenuController::PlaceName(MenuPlace place) {
  static const char* const names[] = {"Menu",      "Shop",    "Credits", "Settings", "Gift",
                                      "HowToPlay", "Restart", "InGame",  "GemText",  "Block"};
  // The place's value is the index, so the names must keep the order of MenuPlace, with an entry
  // for each.
  return names[static_cast<int>(place)];
}

MenuController::MenuPlace MenuController::ParsePlace(const std::string& name) {
  for (MenuPlace p : kPlaces) {
    if (name == PlaceName(p)) return p;
  }
  // A name that matches nothing, even by a difference of case, counts as Menu.
  return MenuPlace::Menu;
}

Animator* MenuController::PanelAnimator(MenuPlace place) {
  for (PanelData& p : panels) {
    // The first panel with this place wins; a second entry for it is never reached.
    if (p.menuPlace == place) return p.animator.Get();
  }
  return nullptr;
}

void MenuController::Play(MenuPlace place, const char* state) {
  Animator* animator = PanelAnimator(place);
  TF_CHECK(animator, "a menu place without its panel", return );
  animator->Play(state);
}

std::vector<std::string> MenuController::TapWords(bool restart, bool touch) {
  if (touch) {
    return restart ? std::vector<std::string>{TAP_TO_RESTART, "TOQUE PARA REINICIAR"}
                   : std::vector<std::string>{TAP_TO_PLAY, "TOQUE PARA JOGAR"};
  }
  return restart ? std::vector<std::string>{"CLICK TO RESTART", "CLIQUE PARA REINICIAR"}
                 : std::vector<std::string>{"CLICK TO PLAY", "CLIQUE PARA JOGAR"};
}

void MenuController::ShowTapWords(Language l) {
  if (!tapToPlayText) return;
  // The language's value is the index, so TapWords must list its words in the order of Language;
  // at() throws for a value past the end.
  tapToPlayText->text = TapWords(restartWords_, Application::touchScreen()).at(static_cast<size_t>(l));
}

void MenuController::Start() {
  menuCanvasGroup = GetComponent<CanvasGroup>();
  ShowTapWords(MainAssets::I().gameSettings->language);
  InterfaceEvents::LanguageChangeEvent.AddListener(*this, [this](Language l) { ShowTapWords(l); });
  // Closing Block goes the way of any other panel: it also brings the menu in and plays the
  // closing sound.
  GameEvents::LoadingEndEvent.AddListener(*this, [this] { DisablePanel("Block"); });
  PlayerEvents::PlayerDeadEvent.AddListener(*this, [this](PlayerDeathType) { EnableLosePanel(); });
  GameEvents::RestartGameEvent.AddListener(*this, [this](GameRestartBehaviour b) { RestartGame(b); });
}

void MenuController::EnablePanel(const std::string& panelName) {
  if (isShowingPanel) return;
  isShowingPanel = true;
  Play(ParsePlace(panelName), WINDOW_IN);
  Play(MenuPlace::Menu, WINDOW_OUT);
  InGameSoundManager::PlaySound(Sound::ButtonPushIn, MainAssets::I().soundSettings->buttonPushIn);
}

void MenuController::DisablePanel(const std::string& panelName) {
  // Cleared without a test, so a panel that EnablePanel did not open, such as Block, can be closed
  // too.
  isShowingPanel = false;
  Play(ParsePlace(panelName), WINDOW_OUT);
  Play(MenuPlace::Menu, WINDOW_IN);
  InGameSoundManager::PlaySound(Sound::ButtonPushOut, MainAssets::I().soundSettings->buttonPushOut);
  if (menuCanvasGroup && menuCanvasGroup->alpha <= 0) Play(MenuPlace::Menu, WINDOW_IN);
}

void MenuController::StartGameButton(const std::string& panelName) {
  if (isShowingPanel) return;
  MenuPlace show = MenuPlace::InGame;
  // The first press only shows how to play and raises no GameStartedEvent; the flag is cleared, so
  // the next press raises it. isShowingPanel is not set here, or that press would be ignored.
  if (StaticGameController::FirstCycle()) {
    StaticGameController::FirstCycle(false);
    show = MenuPlace::HowToPlay;
  } else {
    GameEvents::GameStartedEvent.Invoke();
  }
  Play(show, WINDOW_IN);
  Play(ParsePlace(panelName), WINDOW_OUT);
}

void MenuController::EnableLosePanel() {
  Play(MenuPlace::Restart, WINDOW_IN);
  Play(MenuPlace::InGame, WINDOW_OUT);
}

void MenuController::RestartGame(GameRestartBehaviour restartBehaviour) {
  if (restartBehaviour == GameRestartBehaviour::Continue) {
    if (gameLogo) gameLogo->SetActive(false);
    restartWords_ = true;
  } else if (restartBehaviour == GameRestartBehaviour::Reset) {
    if (gameLogo) gameLogo->SetActive(true);
    restartWords_ = false;
  }
  // Must follow the change of restartWords_, which selects the words.
  ShowTapWords(MainAssets::I().gameSettings->language);
  Play(MenuPlace::Menu, WINDOW_IN);
  Play(MenuPlace::Restart, WINDOW_OUT);
}

std::vector<std::string> MenuController::ShownPanels() const {
  std::vector<std::string> shown;
  for (const PanelData& p : panels) {
    if (!p.animator) continue;
    const Animator::State* s = p.animator->CurrentState();
    // Either state counts as shown; an animator without a current state does not.
    if (s && (s->name == WINDOW_IN || s->name == "Shown")) shown.emplace_back(PlaceName(p.menuPlace));
  }
  return shown;
}

}  // namespace tf
