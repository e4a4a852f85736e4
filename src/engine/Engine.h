// The engine instance: owns the scenes, the behaviours' update list, the
// routine scheduler, game time, physics, input and the template cache, and
// runs one frame in this order (the only place the order is written):
//   1. advance time (deltaTime, time, realtimeSinceStartup, frameCount);
//   2. poll input for this frame; clicks and taps go to the interface's controls;
//   3. complete ready scene loads and unloads (Awake and OnEnable, then the
//      completion callback); trigger contacts begun since the last frame ->
//      OnTriggerEnter;
//   4. Start of every active behaviour that has not started;
//   5. Update of every active behaviour in creation order; routines whose
//      wait for seconds (or for the next frame) is over; LateUpdate;
//   6. render (backend);
//   7. routines waiting for the end of the frame, in the order they waited;
//   8. deferred destruction.
// One engine is current at a time; tests make a fresh one per case.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/FrameTap.h"
#include "engine/Function.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Physics.h"
#include "engine/RoutineScheduler.h"
#include "engine/Scene.h"

namespace tf {

class Behaviour;
class GameObject;
class PlatformBackend;

struct TemplateDef {
  std::string name;
  Function<void(GameObject&)> build;
};

struct TimeState {
  double deltaTime = 0;
  double time = 0;
  double realtimeSinceStartup = 0;
  long frameCount = 0;
};

class Engine {
 public:
  // `backend` may be null: then every frame lasts `fixedDeltaTime`.
  explicit Engine(PlatformBackend* backend = nullptr, double fixedDeltaTime = 1.0 / 60.0);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  void RunFrame();
  void RunFrames(int n) {
    for (int i = 0; i < n; ++i) RunFrame();
  }

  RoutineScheduler& Routines() { return routines_; }
  const TimeState& Time() const { return time_; }
  InputState& Input() { return input_; }
  // Where step 2 sends a click or a tap (pixels, y up, on a screen of
  // width x height): the interface toolkit, which stands above the core,
  // sets it when a canvas that takes pointer input is made. Null: nowhere.
  using ClickSink = bool (*)(Engine& engine, Vector2 screen, int width, int height);
  void SetClickSink(ClickSink sink) { clickSink_ = sink; }
  // A recording's view of every frame (null: none); it outlives its use.
  void SetTap(FrameTap* tap) { tap_ = tap; }
  PhysicsWorld& Physics() { return physics_; }
  // Whether a renderer (or a test) reads what is drawn; no backend counts as drawn.
  bool FramesDrawn() const;
  // Life token of the engine itself: listeners without an owner are bound
  // to it, so they end with the engine (and with the test that made it).
  const std::shared_ptr<LifeToken>& Life() const { return life_; }

  // Behaviours register themselves on construction.
  void RegisterBehaviour(Behaviour& b);
  void UnregisterBehaviour(Behaviour& b);
  // A behaviour has become active: it starts at the next Start step if it
  // has not started yet and is active and enabled then.
  void MayStart(Behaviour& b);
  // Whether a behaviour is active and enabled, kept beside it for the passes.
  void SetLive(Behaviour& b, bool live) {
    const size_t slot = b.engineSlot_;
    if (slot < behaviours_.size() && behaviours_[slot] == &b) {
      hooks_[slot] = static_cast<std::uint8_t>(live ? hooks_[slot] | LIVE : hooks_[slot] & ~LIVE);
    }
  }
  // Changes whenever a behaviour is made or destroyed.
  std::uint64_t BehaviourRevision() const { return behaviourRevision_; }

  void Destroy(GameObject& object);  // deferred to step 8
  GameObject* FindActiveObject(const std::string& name) const;
  template <class F>
  void ForEachActiveBehaviour(F&& f) const;
  template <class F>
  void ForEachBehaviour(F&& f) const;  // active or not

  // Application notifications, delivered to every active behaviour.
  void NotifyPause(bool paused);
  void NotifyQuit();

  // Templates and resources.
  GameObject& CreateTemplate(std::string name, Function<void(GameObject&)> build);
  GameObject* LoadResource(const std::string& name);
  int ResourceLoadCount() const { return resourceLoads_; }

  // Scenes (SceneManager is the public face).
  void SetBuildList(std::vector<SceneDef> scenes) { buildList_ = std::move(scenes); }
  int BuildListSize() const { return static_cast<int>(buildList_.size()); }
  Scene& LoadSceneNow(int buildIndex, LoadSceneMode mode);
  AsyncOperation& RequestLoad(int buildIndex, LoadSceneMode mode);
  AsyncOperation& RequestUnload(int buildIndex);
  Scene* ActiveScene() const { return activeScene_; }
  void SetActiveScene(Scene& s) { activeScene_ = &s; }
  Scene* SceneByBuildIndex(int buildIndex) const;
  int LoadedSceneCount() const;
  Scene& PersistentScene() { return *persistent_; }

 private:
  struct PendingSceneOp {
    bool load;
    int buildIndex;
    LoadSceneMode mode;
    long requestedFrame;
    double readyAt;  // game time
    AsyncOperation* op;
  };
  void CompleteSceneOps();
  Scene& BuildScene(int buildIndex);
  void DestroyScene(Scene& s);
  void DestroyNow(GameObject& object);
  void Teardown(GameObject& object);
  void CompactBehaviours();

  static Engine* current_;
  Engine* previous_;
  PlatformBackend* backend_;
  FrameTap* tap_ = nullptr;
  ClickSink clickSink_ = nullptr;
  double fixedDeltaTime_;
  std::shared_ptr<LifeToken> life_;

  TimeState time_;
  RoutineScheduler routines_;
  InputState input_;
  PhysicsWorld physics_;

  std::vector<Behaviour*> behaviours_;
  // Beside each behaviour: started, found to have no Update or LateUpdate,
  // and active and enabled (a behaviour without it is not looked at; one
  // with it is still asked, as a destroyed object's may be out of date).
  enum : std::uint8_t { STARTED = 1, NO_UPDATE = 2, NO_LATE_UPDATE = 4, LIVE = 8 };
  std::vector<std::uint8_t> hooks_;
  std::vector<std::uint64_t> mayStart_;    // one bit a behaviour: became active, may start
  size_t NextMayStart(size_t from) const;  // the first slot from `from` with its bit, or the count
  // The started behaviours not known to lack Update / LateUpdate, in order.
  std::vector<size_t> updates_;
  std::vector<size_t> lateUpdates_;
  bool hookListsStale_ = true;
  void RebuildHookLists();
  bool behavioursHaveHoles_ = false;
  std::uint64_t behaviourRevision_ = 0;
  std::vector<Handle<GameObject>> pendingDestroy_;

  std::vector<SceneDef> buildList_;
  std::unique_ptr<Scene> persistent_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::deque<AsyncOperation> operations_;
  std::vector<PendingSceneOp> pendingSceneOps_;
  Scene* activeScene_ = nullptr;

  std::deque<TemplateDef> templateDefs_;
  std::vector<std::unique_ptr<GameObject>> templates_;
  std::map<std::string, GameObject*> resourceCache_;
  int resourceLoads_ = 0;
};

template <class F>
void Engine::ForEachActiveBehaviour(F&& f) const {
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    if (!(hooks_[i] & LIVE)) continue;
    Behaviour* b = behaviours_[i];
    if (b && b->isActiveAndEnabled()) f(*b);
  }
}

template <class F>
void Engine::ForEachBehaviour(F&& f) const {
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    if (Behaviour* b = behaviours_[i]) f(*b);
  }
}

}  // namespace tf
