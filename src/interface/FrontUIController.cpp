/*
 * Adds up the run's score in RunScore as events arrive and writes the figures to the display. The
 * constructor subscribes, so events are heard even before Start, which zeroes the score and
 * fetches the saved data.
 */
#include "interface/FrontUIController.h"

#include <string>

#include "engine/Check.h"
#include "foundation/GameData.h"
#include "foundation/GameEvents.h"
#include "foundation/InterfaceEvents.h"
#include "foundation/PlayerEvents.h"

namespace tf {

FrontUIController::FrontUIController() {
  InterfaceEvents::UpdateScore.AddListener(*this, [this](int s) { UpdateScore(s); });
  InterfaceEvents::JewelsTextUpdate.AddListener(*this, [this](const std::vector<int>& g) { UpdateGemsText(g); });
  PlayerEvents::PlayerDeadEvent.AddListener(*this, [this](PlayerDeathType t) { PlayerDead(t); });
  GameEvents::RestartGameEvent.AddListener(*this, [this](GameRestartBehaviour b) { RestartGame(b); });
}

void FrontUIController::Start() {
  RunScore::Set(0);
  gameData = &GameData::GetSerializedInstance();
  UpdateScore(0);
}

void FrontUIController::ShowScore() {
  if (scoreText) scoreText->text = std::to_string(RunScore::Current());
}

void FrontUIController::UpdateScore(int newScore) {
  // newScore is the amount to add, not the new total: 5 on a current 12 gives 17.
  RunScore::Set(RunScore::Current() + newScore);
  ShowScore();
}

void FrontUIController::UpdateGemsText(const std::vector<int>& gemList) {
  // Each text needs its count and its animator: at() throws when either list is shorter.
  for (size_t i = 0; i < gemsTextList.size(); ++i) {
    gemsTextList[i]->text = std::to_string(gemList.at(i));
    gemsTextAnimator.at(i)->Play("FloatNoLoop");
  }
}

void FrontUIController::PlayerDead(PlayerDeathType) {
  // The best score can be beaten only once the display has started.
  GameData& data = gameData ? *gameData : GameData::GetSerializedInstance();
  // A score that only equals the best is no record. The new best is stored before the events go
  // out, so their listeners can already read it.
  if (data.maxScore < RunScore::Current()) {
    data.maxScore = RunScore::Current();
    InterfaceEvents::NewMaxScoreEvent.Invoke();
    GameEvents::InterfaceParticlesEvent.Invoke(InterfaceParticleType::Stars);
  }
}

void FrontUIController::RestartGame(GameRestartBehaviour restartBehaviour) {
  switch (restartBehaviour) {
    // A continued run keeps its score.
    case GameRestartBehaviour::Continue: return;
    case GameRestartBehaviour::Reset:
      RunScore::Set(0);
      ShowScore();
      return;
  }
  TF_CHECK(false, "a restart of an unknown kind", return );
}

}  // namespace tf
