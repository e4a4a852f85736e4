// Drives a run: the score tick (which raises the speed), the background
// theme change and the random hardcore mode, as routines that run while the
// player lives; saves the progress on pause, resume and quit, at the end of
// every run, and within a second of a change the wallet held back.
#pragma once

#include <vector>

#include "engine/Behaviour.h"
#include "engine/Function.h"
#include "engine/GameObject.h"
#include "foundation/GameTypes.h"

namespace tf {

class GameController : public Behaviour {
 public:
  const char* ClassName() const override { return "GameController"; }
  static constexpr int THEMES_AMOUNT = 3;

  GameController();

  float timerToScore = 0.5f;
  float timerToChangeBg = 10;
  float speedToAdd = 0.1f;
  float hardcoreSafeTime = 15;
  float cameraShakeMagnitude = 0.5f;
  float hardcoreModeProbability = 0.9f;
  Handle<GameObject> cameraParticles;
  // Makers of the game's plain-object services (the wallet, the interface
  // particles), called once each, in this order, when the controller starts;
  // filled in by the scene that builds the controller.
  std::vector<Function<void()>> serviceFactories;

  void Awake() override;
  void Start() override { ConfigureServices(); }
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  bool hardcoreActivated() const { return hardcoreActivated_; }
  bool playerAlive() const { return playerAlive_; }
  bool gameStarted() const { return gameStarted_; }
  int runsStarted() const { return runs_; }
  int deaths() const { return deaths_; }

  void StopHardcoreMode();

 private:
  void ConfigureServices();
  void GameStarted();
  void RestartGame(GameRestartBehaviour);
  void PlayerDeath(PlayerDeathType);
  Routine ControlAddScore();
  Routine ControlChangeBackground();
  Routine ControlHardcoreMode();
  void StartHardcoreMode();

  bool hardcoreActivated_ = false;
  bool playerAlive_ = false;
  bool gameStarted_ = false;
  int runs_ = 0;
  int deaths_ = 0;
};

}  // namespace tf
