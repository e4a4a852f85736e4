/*
 * Ties a component's life to the engine: construction registers it, destruction stops its routines
 * and unregisters it, and changes of activity in between lead to Awake, OnEnable and OnDisable.
 * enableHookCalled_ keeps the last two in pairs.
 */
#include "engine/Behaviour.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RoutineScheduler.h"

namespace tf {

Behaviour::Behaviour() {
  Engine::Current().RegisterBehaviour(*this);
  routines_.reserve(8);  // so starting routines during play does not reach the heap
}

Behaviour::~Behaviour() {
  Engine& engine = Engine::Current();
  engine.Routines().StopAll(*this);
  engine.UnregisterBehaviour(*this);
}

void Behaviour::enabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  RefreshLive();
  if (on) {
    if (gameObject().activeInHierarchy()) BecameActive();
  } else if (enableHookCalled_) {
    // OnDisable runs only after an OnEnable. Routines keep going here, unlike in BecameInactive.
    enableHookCalled_ = false;
    OnDisable();
  }
}

void Behaviour::RefreshLive() {
  Engine::Current().SetLive(*this, isActiveAndEnabled());
}

void Behaviour::StartRoutine(Routine routine) {
  Engine::Current().Routines().Start(*this, std::move(routine));
}

void Behaviour::StopAllRoutines() {
  Engine::Current().Routines().StopAll(*this);
}

void Behaviour::BecameActive() {
  if (!started_) Engine::Current().MayStart(*this);
  if (!awoken_) {
    awoken_ = true;
    Awake();
  }
  // Checked after Awake, which may itself have disabled the component or its object.
  if (enabled_ && !enableHookCalled_ && gameObject().activeInHierarchy()) {
    // Set before the hook, so a nested call from OnEnable does not run it twice.
    enableHookCalled_ = true;
    OnEnable();
  }
}

void Behaviour::BecameInactive() {
  StopAllRoutines();
  if (enableHookCalled_) {
    enableHookCalled_ = false;
    OnDisable();
  }
}

}  // namespace tf
