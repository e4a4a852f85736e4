// Moves the interface between its panels by playing their "WindowIn" and
// "WindowOut" states, and starts a run (showing how to play on the first
// start of the process).
#pragma once

#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "foundation/GameTypes.h"

namespace tf {

class MenuController : public Behaviour {
 public:
  const char* ClassName() const override { return "MenuController"; }

  enum class MenuPlace { Menu, Shop, Credits, Settings, Gift, HowToPlay, Restart, InGame, GemText, Block };
  struct PanelData {
    Handle<Animator> animator;
    MenuPlace menuPlace;
  };

  static constexpr const char* WINDOW_IN = "WindowIn";
  static constexpr const char* WINDOW_OUT = "WindowOut";
  static constexpr const char* TAP_TO_PLAY = "TAP TO PLAY";
  static constexpr const char* TAP_TO_RESTART = "TAP TO RESTART";
  // The call to play or to restart in each language (by `Language`): a tap
  // on a touch screen, a click where the main input is a mouse, so that the
  // menu and how to play name the same gesture.
  static std::vector<std::string> TapWords(bool restart, bool touch);

  Handle<GameObject> gameLogo;
  Handle<Text> tapToPlayText;
  std::vector<PanelData> panels;

  void Start() override;

  void EnablePanel(const std::string& panelName);
  void DisablePanel(const std::string& panelName);
  void StartGameButton(const std::string& panelName);

  // The panels whose animator now shows them (for the automation's state).
  std::vector<std::string> ShownPanels() const;
  static const char* PlaceName(MenuPlace place);

 private:
  void EnableLosePanel();
  void RestartGame(GameRestartBehaviour restartBehaviour);
  static MenuPlace ParsePlace(const std::string& name);
  Animator* PanelAnimator(MenuPlace place);  // null: no panel there
  void Play(MenuPlace place, const char* state);

  void ShowTapWords(Language l);

  bool isShowingPanel = false;
  bool restartWords_ = false;  // the menu calls to restart a continued run
  Handle<CanvasGroup> menuCanvasGroup;
};

}  // namespace tf
