// The restart panel after a death: fills in the scores and lives, marks a
// new best score, offers one continue per run for a life, and restarts.
#pragma once

#include "engine/Animator.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/ui/ModalWindow.h"
#include "engine/ui/Text.h"
#include "foundation/GameData.h"
#include "foundation/GameTypes.h"

namespace tf {

class RestartController : public Behaviour {
 public:
  const char* ClassName() const override { return "RestartController"; }

  Handle<Animator> modalContinueAnimator;
  Handle<GameObject> newMaxScoreText;
  Handle<GameObject> continuePanel;
  Handle<GameObject> tapToPlayBtn;
  Handle<Text> currentScore;
  Handle<Text> maxScore;
  Handle<Text> lifeAmount;
  Handle<ModalWindow> modalWindow;

  void Start() override;

  void RestartGame();
  void ContinueQuestion();
  void Spend();
  void Cancel();

 private:
  void PlayerDead(PlayerDeathType);
  void NewMaxScore();
  void ContinueGame();

  GameData* gameData = nullptr;
  static inline const int In = Animator::StringToHash("In");
  static inline const int Out = Animator::StringToHash("Out");
};

}  // namespace tf
