/*
 * Moves the path's tiles through their life: fly in or appear at rest, wait, fall, and return to
 * the pool. Routines advance the movement frame by frame, while flags shared between them record
 * whether a tile is falling, resting or on its first use. A plain tile's fall raises the event
 * that asks for the next step, so falling is what keeps the path growing. The start tile shares
 * the sinking step but stays out of the pool and is put back by the restart event.
 */
#include "level/TileControllers.h"

#include "engine/Random.h"
#include "engine/Time.h"
#include "foundation/BehaviourExtensions.h"
#include "foundation/GameEvents.h"
#include "foundation/PlayerEvents.h"
#include "level/PickUps.h"

namespace tf {

ITile* FindTile(GameObject& object) {
  return object.GetComponent<ITile>();  // the object keeps the answer
}

DefaultTileController::DefaultTileController() {
  colliders_.reserve(8);
  PlayerEvents::PlayerDeadEvent.ReserveListener();
}

void DefaultTileController::Start() {
  isFirstInstance_ = true;
  PlayerEvents::PlayerDeadEvent.AddListener(*this, [this](PlayerDeathType) { isFirstInstance_ = true; });
}

void DefaultTileController::InitializeTile(const Vector3& position) {
  targetPos_ = position;
  isResting_ = false;
  SetCollidersOn(false);
  transform().position(targetPos_ + Random::insideUnitSphere() * 25.0f);
  StartCheckDistance();
  StartRoutine(InitialMovement());
}

void DefaultTileController::InitializeTileAtRest(const Vector3& position) {
  targetPos_ = position;
  StartCheckDistance();
  Rest();
}

void DefaultTileController::StartCheckDistance() {
  BehaviourExtensions::CallWithDelay(
      *this,
      [this] {
        // The flag is true from Start, or from the player's death, until the tile's next fall.
        // Such a tile waits for a call from outside, while a reused one falls by itself once the
        // delay is over.
        if (!isFirstInstance_) StartFall();
      },
      timeToAutoFall);
}

Routine DefaultTileController::InitialMovement() {
  const Vector3 start = transform().position();
  float t = 0;
  while (t < 1) {
    transform().position(start + (targetPos_ - start) * t);
    t += Time::deltaTime() / MOVE_TIME;
    co_await WaitForEndOfFrame();
  }
  co_await WaitForEndOfFrame();
  // The loop ends without placing the tile at t = 1, so Rest sets the exact target before it turns
  // the colliders on.
  Rest();
}

void DefaultTileController::Rest() {
  if (GetTileType() == TileType::Filled) SetTrails(true);
  transform().position(targetPos_);
  SetCollidersOn(true);
  isResting_ = true;
}

void DefaultTileController::SetCollidersOn(bool on) {
  if (colliders_.empty()) gameObject().GetComponentsInChildren<Collider>(colliders_, true);
  for (Collider* c : colliders_) c->enabled = on;
}

bool DefaultTileController::CarriesSpikes() {
  // The search runs once and its answer is kept: -1 is unknown, 0 no, 1 yes.
  if (carriesSpikes_ < 0) carriesSpikes_ = gameObject().GetComponentInChildren<SpikeController>(true) ? 1 : 0;
  return carriesSpikes_ == 1;
}

void DefaultTileController::SetTrails(bool emitting) {
  for (auto& trail : trails) {
    if (!trail) continue;
    trail->Clear();
    trail->emitting = emitting;
  }
}

void DefaultTileController::SetPickUp(int gemIndex) {
  jewels.at(static_cast<size_t>(gemIndex))->SetActive(true);
}

void DefaultTileController::StartFall() {
  // The timer and an outside call can both ask for a fall; the flag lets one through, so a tile
  // adds one step and sinks at single speed.
  if (isFalling_) return;
  isFalling_ = true;
  isFirstInstance_ = false;
  // Each step of the path has one plain tile: its fall adds the next step.
  // A spike tile is a hazard like a gap and adds none.
  if (!CarriesSpikes()) GameEvents::SpawnTileEvent.Invoke();
  StartRoutine(FallDown());
}

bool AbstractTileController::SinkOneFrame(float& t) {
  // With the defaults a fall covers about 12 * 1.5 = 18 units, plus the frame that passes the
  // limit.
  if (t > fallTime) return false;
  t += Time::deltaTime();
  transform().Translate(vec::down * (Time::deltaTime() * static_cast<float>(fallSpeed)));
  return true;
}

Routine DefaultTileController::FallDown() {
  co_await WaitForSeconds(fallDelay);
  for (float t = 0; SinkOneFrame(t);) co_await WaitForEndOfFrame();
  isFalling_ = false;
  if (GetTileType() == TileType::Filled) SetTrails(false);
  ReturnToPool();
}

Vector3 DefaultTileController::GetAnchorForIndex(int index) const {
  // Measured from the target, not the current position, so the answer holds while the tile is
  // still flying in or sinking.
  return targetPos_ + anchors.at(static_cast<size_t>(index));
}

// A restart took the tile off the path mid-life: it comes out again not
// falling, and without the gems of the path that is gone.
void DefaultTileController::OnTakenBackByReset() {
  isFalling_ = false;
  for (auto& jewel : jewels) {
    if (jewel) jewel->SetActive(false);
  }
  if (GetTileType() == TileType::Filled) SetTrails(false);
}

void FirstTileController::Start() {
  startPos = transform().position();
  GameEvents::RestartGameEvent.AddListener(*this, [this](GameRestartBehaviour b) { ResetTile(b); });
}

void FirstTileController::ResetTile(GameRestartBehaviour behaviour) {
  if (behaviour != GameRestartBehaviour::Reset) return;
  // A fall still under way would go on sinking the tile after it is put back.
  StopAllRoutines();
  isFalling_ = false;
  transform().position(startPos);
}

void FirstTileController::StartFall() {
  if (isFalling_) return;
  isFalling_ = true;
  StartRoutine(FallDown());
}

Routine FirstTileController::FallDown() {
  co_await WaitForSeconds(fallDelay);
  // The falling flag stays set afterwards, so the tile cannot fall again until ResetTile clears
  // it.
  for (float t = 0; SinkOneFrame(t);) co_await WaitForEndOfFrame();
}

Vector3 FirstTileController::GetAnchorForIndex(int index) const {
  return transform().position() + anchors.at(static_cast<size_t>(index));
}

}  // namespace tf
