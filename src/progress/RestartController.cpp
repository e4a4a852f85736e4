/*
 * Runs the panel from two player-facing events and a set of button handlers. PlayerDead fills the
 * labels from the shared GameData and shows the continue button while StaticGameController still
 * allows a continue. Continuing takes two steps: ContinueQuestion opens the modal window, then
 * Spend or Cancel closes it. The continue flag links the paths: ContinueGame clears it and
 * RestartGame sets it again, so only a full restart brings the offer back.
 */
#include "progress/RestartController.h"

#include <string>

#include "device/InGameSoundManager.h"
#include "engine/GameObject.h"
#include "foundation/GameEvents.h"
#include "foundation/InterfaceEvents.h"
#include "foundation/MainAssets.h"
#include "foundation/PlayerEvents.h"
#include "foundation/RunScore.h"
#include "foundation/StaticGameController.h"
#include "foundation/StoreEvents.h"
#include "foundation/Texts.h"
#include "progress/ButtonLook.h"

namespace tf {

void RestartController::Start() {
  // Fetched before the listeners are added, because their handlers use gameData without a null
  // check.
  gameData = &GameData::GetSerializedInstance();
  PlayerEvents::PlayerDeadEvent.AddListener(*this, [this](PlayerDeathType t) { PlayerDead(t); });
  InterfaceEvents::NewMaxScoreEvent.AddListener(*this, [this] { NewMaxScore(); });
}

void RestartController::PlayerDead(PlayerDeathType) {
  continuePanel->SetActive(StaticGameController::CanContinue());
  currentScore->text = std::to_string(RunScore::Current());
  maxScore->text = std::to_string(gameData->maxScore);
  lifeAmount->text = "x" + std::to_string(gameData->lifeAmount);
  // Without a life the continue cannot act, and looks so.
  if (ButtonLook* look = continuePanel->GetComponent<ButtonLook>()) look->ShowCanAct(gameData->lifeAmount > 0);
}

void RestartController::NewMaxScore() {
  // PlayerDead writes the same label, so whichever event comes last leaves the current value
  // there.
  maxScore->text = std::to_string(gameData->maxScore);
  newMaxScoreText->SetActive(true);
  InGameSoundManager::PlaySound(Sound::StarsParticles, MainAssets::I().soundSettings->starsParticles);
}

void RestartController::ContinueQuestion() {
  // With 0 lives and an unused continue the button visibly refuses; once the continue is used, the
  // next check returns without a sign.
  if (gameData->lifeAmount <= 0 && StaticGameController::CanContinue()) {
    if (ButtonLook* look = continuePanel->GetComponent<ButtonLook>()) look->Refuse();
    return;
  }
  if (gameData->lifeAmount <= 0 || !StaticGameController::CanContinue()) return;
  // Hidden while the question is open; Spend and Cancel both bring it back.
  tapToPlayBtn->SetActive(false);
  modalWindow->descriptionText = GameText(TextId::ContinueQuestion, MainAssets::I().gameSettings->language);
  modalWindow->UpdateUI();
  modalContinueAnimator->Play(In);
}

void RestartController::Spend() {
  // The confirm button is only reachable through the question, which needs
  // a life and an unused continue; a call from outside gets the same check,
  // so lives can never go below zero.
  if (gameData->lifeAmount <= 0 || !StaticGameController::CanContinue()) return;
  tapToPlayBtn->SetActive(true);
  // Clears the continue flag, so a second press while the window closes stops at the check above
  // and takes no second life.
  ContinueGame();
  StoreEvents::LifeItemEvent.Invoke(-1);
  modalContinueAnimator->Play(Out);
  InGameSoundManager::PlaySound(Sound::ButtonPushIn, MainAssets::I().soundSettings->buttonPushIn);
}

void RestartController::ContinueGame() {
  newMaxScoreText->SetActive(false);
  // Cleared before the event, so its listeners already find the continue used.
  StaticGameController::CanContinue(false);
  GameEvents::RestartGameEvent.Invoke(GameRestartBehaviour::Continue);
}

void RestartController::Cancel() {
  tapToPlayBtn->SetActive(true);
  modalContinueAnimator->Play(Out);
  InGameSoundManager::PlaySound(Sound::ButtonPushOut, MainAssets::I().soundSettings->buttonPushOut);
}

void RestartController::RestartGame() {
  newMaxScoreText->SetActive(false);
  StaticGameController::CanContinue(true);
  GameEvents::RestartGameEvent.Invoke(GameRestartBehaviour::Reset);
  InGameSoundManager::PlaySound(Sound::NewHighScore, MainAssets::I().soundSettings->newHighScore);
}

}  // namespace tf
