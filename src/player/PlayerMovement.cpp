/*
 * Runs the cube through the states Waiting, Alive, Jumping and Dead. Update reads input and slides
 * the cube only while it is Alive; during a jump JumpRoutine owns the position and hands control
 * back at the landing. The game start event launches the repeated ground check and, a frame later,
 * makes the cube Alive. A missing floor raises the death event, which comes back through
 * PlayerDeath, and a restart stops every routine and returns to Waiting until the next game start.
 */
#include "player/PlayerMovement.h"

#include "device/InGameSoundManager.h"
#include "device/VibrationUtils.h"
#include "engine/Check.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "foundation/BehaviourExtensions.h"
#include "foundation/CameraShake.h"
#include "foundation/GameEvents.h"
#include "foundation/ITile.h"
#include "foundation/MainAssets.h"
#include "foundation/PlayerEvents.h"
#include "foundation/StaticGameController.h"

namespace tf {

namespace {
const SoundSettings& Volumes() {
  return *MainAssets::I().soundSettings;
}
}  // namespace

void PlayerMovement::Awake() {
  PlayerEvents::TapEvent.AddListener(*this, [this] { HandleTap(); });
  PlayerEvents::EquipItemEvent.AddListener(*this, [this](const SkinData& s) { EquipItem(s); });
  PlayerEvents::PlayerDeadEvent.AddListener(*this, [this](PlayerDeathType t) { PlayerDeath(t); });
  GameEvents::UpdateSpeedEvent.AddListener(*this, [this](float d) { UpdateSpeed(d); });
  GameEvents::GameStartedEvent.AddListener(*this, [this] { SetGameStarted(); });
  GameEvents::RestartGameEvent.AddListener(*this, [this](GameRestartBehaviour b) { RestartGame(b); });
  frontHits_.reserve(16);
  centreHits_.reserve(16);
}

// The order of the list is the meaning of a skin's jumpType: 0 regular, 1 forward spin, 2 side
// spin, 3 texture change. JumpRoutine indexes it directly, so a new style belongs at the end.
void PlayerMovement::Start() {
  GameObject& player = gameObject();
  jumpList.clear();
  jumpList.push_back(std::make_unique<RegularJump>(player, jumpCurve));
  jumpList.push_back(std::make_unique<ForwardSpinningJump>(player, jumpCurve));
  jumpList.push_back(std::make_unique<SideSpinningJump>(player, jumpCurve));
  jumpList.push_back(std::make_unique<TextureChangeJump>(player, jumpCurve));
  currentSpeed_ = speed;
  directionVector_ = vec::forward;
  playerState_ = PlayerState::Waiting;
  playerDirection_ = PlayerDirection::Forward;
}

void PlayerMovement::Update() {
  if (playerState_ != PlayerState::Alive) return;
  switch (gameSettings->currentPlatform) {
    case CurrentPlatform::MouseAndKeys: HandleMouse(); break;
    case CurrentPlatform::Android: HandleTouches(); break;
    default: TF_CHECK(false, "an unknown control scheme") HandleMouse();
  }
  // Scaling by the frame time makes the speed units per second: at 12 and a 0.02 s frame the cube
  // slides 0.24.
  transform().Translate(directionVector_ * (currentSpeed_ * Time::deltaTime()));
}

// Follows the first finger only. Began opens the touch and allows one jump, Moved may already
// trigger it, and Ended counts as a tap only if it is no swipe.
void PlayerMovement::HandleTouches() {
  if (Input::touchCount() == 0) return;
  const Touch touch = Input::GetTouch(0);
  switch (touch.phase) {
    case TouchPhase::Began:
      canJump = true;
      fingerUpPosition = touch.position;
      fingerDownPosition = touch.position;
      break;
    case TouchPhase::Moved:
      fingerUpPosition = touch.position;
      CheckSwipe();
      break;
    case TouchPhase::Ended:
      if (!CheckSwipe()) CheckTap();
      fingerUpPosition = touch.position;
      break;
    case TouchPhase::Stationary:
    case TouchPhase::Canceled: break;
  }
}

void PlayerMovement::HandleMouse() {
  if (Input::GetMouseButtonDown(0)) {
    PlayerEvents::TapEvent.Invoke();
  } else if (Input::GetMouseButtonDown(1)) {
    DoJump();
  }
}

// Signed on purpose of the upward test: a downward drag gives a negative difference and never
// passes.
bool PlayerMovement::CheckVerticalDistance() const {
  return fingerUpPosition.y - fingerDownPosition.y > distanceToSwipe;
}

bool PlayerMovement::CheckHorizontalDistance() const {
  return fingerUpPosition.x - fingerDownPosition.x > horizontalLimitDistance;
}

// Clearing canJump limits a touch to one jump, however far the finger goes on. With the default
// limits, 100 up and 50 to the right jumps, while 100 up and 130 to the right does not.
bool PlayerMovement::CheckSwipe() {
  if (CheckVerticalDistance() && !CheckHorizontalDistance() && canJump) {
    DoJump();
    canJump = false;
    return true;
  }
  return false;
}

// A drag too long for a tap and too short for a swipe, such as 40 upwards, does nothing.
void PlayerMovement::CheckTap() {
  if (glm::length(fingerDownPosition - fingerUpPosition) < 10.0f) PlayerEvents::TapEvent.Invoke();
}

// The direction of travel changes at once and only the cube's visible turn takes time.
// playerDirection_ must be set before the routine starts, since ChangeDirection works out its
// starting angle from it.
void PlayerMovement::HandleTap() {
  if (playerState_ != PlayerState::Alive) return;
  Vector3 target;
  if (directionVector_ == vec::forward) {
    directionVector_ = vec::left;
    playerDirection_ = PlayerDirection::Left;
    target = leftRotation;
  } else {
    directionVector_ = vec::forward;
    playerDirection_ = PlayerDirection::Forward;
    target = {0, 0, 0};
  }
  StartRoutine(ChangeDirection(target));
  InGameSoundManager::PlaySound(Sound::PlayerTurn, Volumes().playerTurn);
}

// Turns from the angle of the opposite direction to finalRotation, then sets the exact end value.
// With a changeDirTime of 0.1 and frames of 0.02 s each step is 18 of the 90 degrees. The argument
// is taken by value because the routine outlives the caller's local.
Routine PlayerMovement::ChangeDirection(Vector3 finalRotation) {
  Vector3 origin;
  switch (playerDirection_) {
    case PlayerDirection::Left: origin = {0, 0, 0}; break;
    case PlayerDirection::Forward: origin = leftRotation; break;
    default: TF_CHECK(false, "an unknown direction") co_return;
  }
  float lerpTime = 0;
  const float lerpMaxTime = changeDirTime;
  while (true) {
    cubeReference->transform().localEulerAngles(origin + (finalRotation - origin) * Clamp01(lerpTime));
    lerpTime += Time::deltaTime() / lerpMaxTime;
    co_await WaitForEndOfFrame();
    if (lerpTime >= 1) {
      cubeReference->transform().localEulerAngles(finalRotation);
      co_return;
    }
  }
}

void PlayerMovement::DoJump() {
  PlayerEvents::JumpEvent.Invoke(playerSkinData_.index);
  StartRoutine(JumpRoutine());
  InGameSoundManager::PlaySound(Sound::PlayerJump, Volumes().playerJump);
}

// Fixes the end point and the duration at take-off, so a speed change in the air affects only what
// follows the landing.
Routine PlayerMovement::JumpRoutine() {
  playerState_ = PlayerState::Jumping;
  auto styleIndex = static_cast<size_t>(playerSkinData_.jumpType);
  TF_CHECK(styleIndex < jumpList.size(), "a skin with an unknown jump style") styleIndex = 0;
  IJump& style = *jumpList[styleIndex];
  const Vector3 startPos = transform().position();
  Vector3 d;
  switch (playerDirection_) {
    case PlayerDirection::Left: d = vec::left; break;
    case PlayerDirection::Forward: d = vec::forward; break;
    default: TF_CHECK(false, "an unknown direction") d = vec::forward;
  }
  const Vector3 endPos = startPos + d * jumpDistance;
  style.BeforeJump(startPos, endPos);
  float lerpTime = 0;
  // Keeps the horizontal pace of the slide: a distance of 12 takes 1 s at speed 12 and 0.6 s at
  // speed 20.
  const float lerpMaxTime = jumpDistance / currentSpeed_;
  while (true) {
    lerpTime = style.DoJump(startPos, endPos, lerpTime, lerpMaxTime);
    co_await WaitForEndOfFrame();
    if (lerpTime <= 1) continue;
    // Must come before CheckGround, which forgives missing ground while the state is Jumping.
    playerState_ = PlayerState::Alive;
    // The landing is at the end of the jump's path, not at the last frame's
    // placement, which can lie up to a frame's travel short of it: a jump
    // always covers its whole distance, whatever the frame time.
    Vector3 p = endPos;
    p.y = RESTING_HEIGHT;
    transform().position(p);
    CheckGround(p);
    // CheckGround may just have killed the cube, and a fatal landing gets no shake, sound or
    // EndJumpEvent.
    if (playerState_ == PlayerState::Alive) HandleEndJump(style);
    co_return;
  }
}

void PlayerMovement::HandleEndJump(IJump& jumpInstance) {
  VibrationUtils::Vibrate(phoneVibrationTime, -1, false);
  CameraShake::Shake(jumpScreenShakeTime, jumpScreenShakeMagnitude);
  jumpInstance.AfterJump();
  PlayerEvents::EndJumpEvent.Invoke();
  InGameSoundManager::PlaySound(Sound::PlayerLand, Volumes().playerLand);
  const float r = Random::value();
  // The roll has to exceed skinSoundChance, so a higher value makes the skin's own sound rarer.
  if (r > skinSoundChance && playerSkinData_.sound != Sound::Empty) {
    InGameSoundManager::PlaySound(playerSkinData_.sound, Volumes().customSkin);
  }
}

// Ends by itself once the state is Dead; the landing check in JumpRoutine runs independently of
// this interval.
Routine PlayerMovement::CheckGrounded() {
  while (playerState_ != PlayerState::Dead) {
    CheckGround(cubeReference->transform().position());
    co_await WaitForSeconds(checkGroundInterval);
  }
}

// Sets the tile below falling, or kills the cube when there is none. The centre ray matters only
// if the front ray hits nothing, and a first hit that is not a tile counts as missing ground. In
// mid-jump a tile that is hit still starts to fall.
void PlayerMovement::CheckGround(const Vector3& cubePos) {
  Physics::RaycastNonAlloc(cubePos + frontCheckpoint, vec::down, frontHits_, 5.0f);
  Physics::RaycastNonAlloc(cubePos, vec::down, centreHits_, 5.0f);
  // Only the first hit decides: the front ray's first, else the centre's.
  const RaycastHit* first =
      !frontHits_.empty() ? &frontHits_.front() : (!centreHits_.empty() ? &centreHits_.front() : nullptr);
  if (first && first->collider->gameObject().CompareTag("Tile")) {
    if (ITile* tile = FindTile(first->collider->gameObject())) {
      tile->StartFall();
      return;
    }
  }
  if (playerState_ == PlayerState::Jumping) return;
  PlayerEvents::PlayerDeadEvent.Invoke(PlayerDeathType::Fall);
  StartRoutine(PlayerFall());
}

// Lowers the cube by fallAmount over about one second, with the curve read in seconds.
Routine PlayerMovement::PlayerFall() {
  const Vector3 startPos = transform().position();
  const Vector3 endPos = startPos + vec::down * fallAmount;
  float timer = 0;
  while (true) {
    transform().position(startPos + (endPos - startPos) * Clamp01(fallCurve.Evaluate(timer)));
    timer += Time::deltaTime();
    co_await WaitForEndOfFrame();
    if (timer > 1) co_return;
  }
}

void PlayerMovement::PlayerDeath(PlayerDeathType deathType) {
  playerState_ = PlayerState::Dead;
  // A spike freezes the cube where it is, even in mid-jump. A fall leaves the routines alone, as
  // PlayerFall has to move the cube after this.
  if (deathType == PlayerDeathType::Spike) StopAllRoutines();
}

// The argument is a change and not a new speed: 12 with 2 gives 14, while 19 with 2 stops at the
// default maximum of 20.
void PlayerMovement::UpdateSpeed(float newSpeed) {
  currentSpeed_ = std::clamp(currentSpeed_ + newSpeed, 0.0f, maxSpeed);
}

void PlayerMovement::EquipItem(const SkinData& skinData) {
  playerSkinData_ = skinData;
  hasSkin_ = true;
}

// The continue flag is used up here, so the following start heads forward again unless the flag is
// set anew.
void PlayerMovement::SetGameStarted() {
  if (StaticGameController::RestartContinue()) {
    directionVector_ = vec::left;
    playerDirection_ = PlayerDirection::Left;
    StaticGameController::RestartContinue(false);
  } else {
    directionVector_ = vec::forward;
    playerDirection_ = PlayerDirection::Forward;
  }
  StartRoutine(CheckGrounded());
  // A death in between (the first ground check found nothing) stands: the
  // cube does not come back to life and die again.
  BehaviourExtensions::CallActionNextFrame(*this, [this] {
    if (playerState_ == PlayerState::Waiting) playerState_ = PlayerState::Alive;
  });
}

// Stops the routines first, so that no leftover jump, fall or ground check can write to the new
// run. Continue keeps the speed reached and faces left; Reset goes back to the initial speed and
// faces forward. The position is restored by PlayerController, which listens to the same event.
void PlayerMovement::RestartGame(GameRestartBehaviour restartBehaviourState) {
  StopAllRoutines();
  switch (restartBehaviourState) {
    case GameRestartBehaviour::Continue:
      playerState_ = PlayerState::Waiting;
      directionVector_ = vec::left;
      playerDirection_ = PlayerDirection::Left;
      cubeReference->transform().eulerAngles({0, -90, 0});
      break;
    case GameRestartBehaviour::Reset:
      currentSpeed_ = speed;
      directionVector_ = vec::forward;
      playerState_ = PlayerState::Waiting;
      playerDirection_ = PlayerDirection::Forward;
      cubeReference->transform().eulerAngles({0, 0, 0});
      break;
    default: TF_CHECK(false, "a restart of an unknown kind") break;
  }
}

}  // namespace tf
