// Makes the run playable: the cube slides along the current direction,
// turns on a tap, jumps on an upward swipe (a right click on the mouse
// build), checks the ground at an interval and at every landing, and dies
// by falling or on a spike. Owns the player's state machine.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Curves.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "foundation/GameSettings.h"
#include "foundation/GameTypes.h"
#include "foundation/SkinData.h"
#include "player/Jumps.h"

namespace tf {

// The heading is stored twice, as directionVector_ for sliding and as playerDirection_ for
// choosing jump targets and turn angles. Any code that changes one must change the other, or the
// cube jumps and slides in different directions.
class PlayerMovement : public Behaviour {
 public:
  const char* ClassName() const override { return "PlayerMovement"; }
  // Height given to the cube at every landing, whatever the jump curve left; the default
  // restartPos of PlayerController has the same y.
  static constexpr float RESTING_HEIGHT = 2.25f;

  // Speed in units per second at the start and after a Reset; currentSpeed_ holds the changing
  // value.
  float speed = 12;
  float maxSpeed = 20;
  float fallAmount = 12;
  // Also decides how long a jump lasts, as its duration is this distance divided by the current
  // speed.
  float jumpDistance = 12;
  float changeDirTime = 0.1f;
  float distanceToSwipe = 80;
  float jumpScreenShakeTime = 0.1f;
  float jumpScreenShakeMagnitude = 0.1f;
  float horizontalLimitDistance = 120;
  float skinSoundChance = 0.7f;
  // Seconds between ground checks: at the default speed the cube covers 1.2 units from one to the
  // next.
  float checkGroundInterval = 0.1f;
  std::int64_t phoneVibrationTime = 40;
  Handle<GameObject> cubeReference;
  std::shared_ptr<GameSettings> gameSettings;
  // The jump styles hold a reference to this curve, so it has to outlive jumpList.
  AnimationCurve jumpCurve;

  void Awake() override;
  void Start() override;
  void Update() override;

  PlayerState playerState() const { return playerState_; }
  PlayerDirection playerDirection() const { return playerDirection_; }
  float currentSpeed() const { return currentSpeed_; }
  Vector3 directionVector() const { return directionVector_; }
  // Null until the first skin has been equipped.
  const SkinData* playerSkinData() const { return hasSkin_ ? &playerSkinData_ : nullptr; }

 private:
  void HandleTouches();
  void HandleMouse();
  bool CheckSwipe();
  bool CheckVerticalDistance() const;
  bool CheckHorizontalDistance() const;
  void CheckTap();
  void HandleTap();
  Routine ChangeDirection(Vector3 finalRotation);
  void DoJump();
  Routine JumpRoutine();
  void HandleEndJump(IJump& jumpInstance);
  Routine CheckGrounded();
  void CheckGround(const Vector3& cubePos);
  Routine PlayerFall();
  void PlayerDeath(PlayerDeathType deathType);
  void UpdateSpeed(float newSpeed);
  void EquipItem(const SkinData& skinData);
  void SetGameStarted();
  void RestartGame(GameRestartBehaviour restartBehaviourState);

  // True from the start of a touch until its swipe has made a jump.
  bool canJump = false;
  float currentSpeed_ = 0;
  SkinData playerSkinData_;
  bool hasSkin_ = false;
  Vector3 directionVector_{0, 0, 1};
  Vector2 fingerUpPosition{0, 0};
  Vector2 fingerDownPosition{0, 0};
  PlayerState playerState_ = PlayerState::Waiting;
  PlayerDirection playerDirection_ = PlayerDirection::Forward;
  std::vector<std::unique_ptr<IJump>> jumpList;
  // Kept as members so that the repeated ground checks can reuse their storage.
  std::vector<RaycastHit> frontHits_;
  std::vector<RaycastHit> centreHits_;
  const Vector3 leftRotation{0, -90, 0};
  const Vector3 frontCheckpoint{0, -0.5f, 0.5f};
  const AnimationCurve fallCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
};

}  // namespace tf
