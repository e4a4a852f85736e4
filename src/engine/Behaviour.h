// A component with lifecycle hooks and routines. The engine calls the hooks
// in the frame order documented in Engine.h; see Routine.h for what a
// routine may do to its owner.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"

namespace tf {

class Behaviour : public Component {
 public:
  Behaviour();
  ~Behaviour() override;
  Behaviour* AsBehaviour() final { return this; }

  bool enabled() const { return enabled_; }
  void enabled(bool on);
  bool isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy(); }

  // Runs the routine's first step at once, inside this call.
  void StartRoutine(Routine routine);
  // Drops every routine of this behaviour, with their pending waits. Safe to
  // call from inside one of them: that one ends when it next suspends.
  void StopAllRoutines();
  int RunningRoutineCount() const { return static_cast<int>(routines_.size()); }

  // Lifecycle hooks. The empty Update and LateUpdate of this class tell the
  // engine, the first time it calls them, that the behaviour has none, and
  // it calls them no more: an override never calls them.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() { hasUpdate_ = false; }
  virtual void LateUpdate() { hasLateUpdate_ = false; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class GameObject;
  friend class Engine;
  friend class RoutineScheduler;

  void BecameActive();    // Awake once, then OnEnable
  void BecameInactive();  // OnDisable, routines stopped
  // Tells the engine whether it is active and enabled now, so that its
  // passes skip it without looking at it while it is not.
  void RefreshLive();

  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableHookCalled_ = false;
  bool hasUpdate_ = true;
  bool hasLateUpdate_ = true;
  size_t engineSlot_ = 0;
  std::vector<struct RoutineRecord*> routines_;
};

}  // namespace tf
