#include "level/GameController.h"

#include "device/InGameSoundManager.h"
#include "device/VibrationUtils.h"
#include "engine/Application.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "foundation/BehaviourExtensions.h"
#include "foundation/CameraShake.h"
#include "foundation/GameData.h"
#include "foundation/GameEvents.h"
#include "foundation/InterfaceEvents.h"
#include "foundation/MainAssets.h"
#include "foundation/PlayerEvents.h"

namespace tf {

namespace {
const std::vector<std::int64_t> kHardcorePattern{0, 250, 100, 500, 200};
const SoundSettings& Volumes() {
  return *MainAssets::I().soundSettings;
}
}  // namespace

GameController::GameController() {
  GameEvents::GameStartedEvent.AddListener(*this, [this] { GameStarted(); });
  GameEvents::RestartGameEvent.AddListener(*this, [this](GameRestartBehaviour b) { RestartGame(b); });
  PlayerEvents::PlayerDeadEvent.AddListener(*this, [this](PlayerDeathType t) { PlayerDeath(t); });
}

void GameController::Awake() {
  playerAlive_ = true;
  MainAssets::I().gameSettings->currentPlatform =
      Application::platform() == RuntimePlatform::Android ? CurrentPlatform::Android : CurrentPlatform::MouseAndKeys;
}

void GameController::ConfigureServices() {
  for (const auto& make : serviceFactories) make();
}

void GameController::Update() {
  GameData::SaveIfDue(Time::deviceSeconds());
}

void GameController::GameStarted() {
  // A start while the player is dead (no restart since the death) starts
  // nothing: marking the run started would make the start after the next
  // restart do nothing, and that run would score nothing.
  if (gameStarted_ || !playerAlive_) return;
  gameStarted_ = true;
  ++runs_;
  StartRoutine(ControlAddScore());
  StartRoutine(ControlChangeBackground());
  StartRoutine(ControlHardcoreMode());
  GameEvents::ChangeThemeEvent.Invoke(Random::Range(0, THEMES_AMOUNT));
}

Routine GameController::ControlAddScore() {
  while (playerAlive_) {
    InterfaceEvents::UpdateScore.Invoke(1);
    GameEvents::UpdateSpeedEvent.Invoke(speedToAdd);
    co_await WaitForSeconds(timerToScore);
  }
}

Routine GameController::ControlChangeBackground() {
  while (playerAlive_) {
    co_await WaitForSeconds(timerToChangeBg);
    GameEvents::ChangeThemeEvent.Invoke(Random::Range(0, THEMES_AMOUNT));
  }
}

Routine GameController::ControlHardcoreMode() {
  co_await WaitForSeconds(hardcoreSafeTime);
  while (playerAlive_) {
    co_await WaitForSeconds(timerToChangeBg);
    if (!hardcoreActivated_ && Random::value() > hardcoreModeProbability) {
      StartHardcoreMode();
      co_return;
    }
  }
}

void GameController::StartHardcoreMode() {
  hardcoreActivated_ = true;
  if (cameraParticles) cameraParticles->SetActive(true);
  VibrationUtils::Vibrate(kHardcorePattern, nullptr, 0, false);
  BehaviourExtensions::CallWithDelay(
      *this, [this] { StopHardcoreMode(); }, timerToChangeBg);
  CameraShake::Shake(timerToChangeBg, cameraShakeMagnitude);
  InGameSoundManager::PlayMusic(Music::Hardcore, Volumes().hardcoreMusic);
}

void GameController::StopHardcoreMode() {
  VibrationUtils::Cancel();
  CameraShake::StopShake();
  hardcoreActivated_ = false;
  if (cameraParticles) cameraParticles->SetActive(false);
  if (playerAlive_) {
    StartRoutine(ControlHardcoreMode());
    InGameSoundManager::PlayMusic(Music::Game, Volumes().gameMusic);
  }
}

void GameController::PlayerDeath(PlayerDeathType) {
  playerAlive_ = false;
  gameStarted_ = false;
  ++deaths_;
  StopAllRoutines();
  InGameSoundManager::PlaySound(Sound::PlayerDie, Volumes().playerDie);
  InGameSoundManager::PlayMusic(Music::Game, Volumes().gameMusic);
  StopHardcoreMode();
  // The run's gems, lives and best score are kept even if the process ends
  // without a pause or quit. This listener was added on construction, before
  // the display's, so the save waits for the end of the frame, after the
  // display has stored a new best score.
  BehaviourExtensions::CallActionNextFrame(*this, [] { GameData::SaveValues(); });
}

void GameController::RestartGame(GameRestartBehaviour) {
  playerAlive_ = true;
}

void GameController::OnApplicationPause(bool) {
  GameData::SaveValues();
}
void GameController::OnApplicationQuit() {
  GameData::SaveValues();
}

}  // namespace tf
