// The heads-up display: owns the run's score, shows it and the gem
// counters, and records a new best score when the player dies.
#pragma once

#include <vector>

#include "engine/Animator.h"
#include "engine/Behaviour.h"
#include "engine/ui/Text.h"
#include "foundation/GameData.h"
#include "foundation/GameTypes.h"
#include "foundation/RunScore.h"

namespace tf {

class FrontUIController : public Behaviour {
 public:
  const char* ClassName() const override { return "FrontUIController"; }
  FrontUIController();

  static int CurrentScore() { return RunScore::Current(); }

  Handle<Text> scoreText;
  std::vector<Handle<Text>> gemsTextList;
  std::vector<Handle<Animator>> gemsTextAnimator;

  void Start() override;

 private:
  void UpdateScore(int newScore);
  void UpdateGemsText(const std::vector<int>& gemList);
  void PlayerDead(PlayerDeathType);
  void RestartGame(GameRestartBehaviour restartBehaviour);
  void ShowScore();

  GameData* gameData = nullptr;
};

}  // namespace tf
