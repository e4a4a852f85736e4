/*
 * Runs the game frame by frame and owns the scenes, templates and behaviour table that a frame
 * works on. A behaviour keeps one slot during a frame; parallel hook bits and a may-start bitmap
 * let the passes skip slots without touching the objects. Destruction and requested scene changes
 * are queued: objects are freed after rendering, and scene operations complete early in a later
 * frame. Slots are compacted at the end of the frame, when no pass is using their numbers. Engines
 * can nest, each restoring the previous one when it ends.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/PlatformBackend.h"
#include "engine/Screen.h"

namespace tf {

Engine* Engine::current_ = nullptr;

// Engines must be destroyed in the reverse order of their making, since each puts back the one it
// found. The persistent scene is kept outside scenes_, so a Single load does not reach its
// objects.
Engine::Engine(PlatformBackend* backend, double fixedDeltaTime)
    : previous_(current_), backend_(backend), fixedDeltaTime_(fixedDeltaTime), life_(std::make_shared<LifeToken>()) {
  current_ = this;
  behaviours_.reserve(1024);
  hooks_.reserve(1024);
  updates_.reserve(256);
  lateUpdates_.reserve(256);
  pendingDestroy_.reserve(64);
  persistent_ = std::make_unique<Scene>(-1, "DontDestroyOnLoad");
  persistent_->loaded_ = true;
}

Engine::~Engine() {
  // What is left goes as a destroyed object goes: routines stopped, then
  // OnDisable and OnDestroy, while every object and service still exists.
  for (size_t i = 0; i < scenes_.size(); ++i) {
    for (size_t j = 0; j < scenes_[i]->roots_.size(); ++j) Teardown(*scenes_[i]->roots_[j]);
  }
  for (size_t j = 0; j < persistent_->roots_.size(); ++j) Teardown(*persistent_->roots_[j]);
  // The token is shared, so its holders can tell that the engine is ending before its objects are
  // freed below.
  life_->alive = false;
  // Objects go before the services their components unregister from.
  scenes_.clear();
  persistent_.reset();
  templates_.clear();
  // Restored last, so that destructors run by the clearing above still find this engine through
  // Current.
  current_ = previous_;
}

Engine& Engine::Current() {
  if (!current_) throw std::logic_error("no engine is running");
  return *current_;
}

bool Engine::FramesDrawn() const {
  // Without a backend the answer is true.
  return !backend_ || backend_->DrawsFrames();
}

bool Engine::HasCurrent() {
  return current_ != nullptr;
}

void Engine::RunFrame() {
  // 1. time
  double dt = backend_ ? backend_->NextDeltaTime() : fixedDeltaTime_;
  if (tap_) dt = tap_->FrameTime(dt);
  time_.deltaTime = dt;
  time_.time += dt;
  time_.realtimeSinceStartup += dt;
  ++time_.frameCount;

  // 2. input
  if (backend_) backend_->PollInput(input_);
  // The tap follows the poll, and BeginFrame follows both; the clicks below are read after all
  // three.
  if (tap_) tap_->FrameInput(input_);
  input_.BeginFrame();
  // Clicks and taps reach the interface's controls first.
  if (clickSink_) {
    if (input_.GetMouseButtonDown(0)) clickSink_(*this, input_.mousePosition(), Screen::width(), Screen::height());
    for (int i = 0; i < input_.touchCount(); ++i) {
      const Touch& t = input_.GetTouch(i);
      if (t.phase == TouchPhase::Ended) clickSink_(*this, t.position, Screen::width(), Screen::height());
    }
  }

  // 3. scene loads, trigger contacts
  CompleteSceneOps();
  physics_.DeliverTriggerContacts();

  // 4. Start (behaviours made during this step start next frame). Only the
  // behaviours that became active since they were made can start: the
  // others are not looked at. The passes after read the hook bits, one byte
  // a behaviour, and touch only the behaviours that may have something to run.
  const size_t startCount = behaviours_.size();
  for (size_t i = NextMayStart(0); i < startCount; i = NextMayStart(i + 1)) {
    // The bit goes before the test, so an inactive behaviour loses it too and waits for another
    // MayStart call.
    mayStart_[i / 64] &= ~(std::uint64_t{1} << (i % 64));
    Behaviour* b = behaviours_[i];
    if (b && !b->started_ && b->isActiveAndEnabled()) {
      b->started_ = true;
      hooks_[i] |= STARTED;
      hookListsStale_ = true;
      b->Start();
    }
  }

  // 5. Update, timed routines, LateUpdate, of the behaviours that have them
  if (hookListsStale_) RebuildHookLists();
  for (size_t k = 0; k < updates_.size(); ++k) {
    const size_t i = updates_[k];
    // The bit is tested first to avoid touching the object. The checks below still count: an
    // earlier Update in this pass may have emptied the slot or switched the behaviour off.
    if (!(hooks_[i] & LIVE)) continue;
    Behaviour* b = behaviours_[i];
    if (b && b->isActiveAndEnabled()) {
      b->Update();
      // The empty base Update has just cleared the flag. The slot leaves the list at the next
      // rebuild, not during this walk.
      if (!b->hasUpdate_) {
        hooks_[i] |= NO_UPDATE;
        hookListsStale_ = true;
      }
    }
  }
  routines_.ResumeTimed(time_.time, time_.frameCount);
  for (size_t k = 0; k < lateUpdates_.size(); ++k) {
    const size_t i = lateUpdates_[k];
    if (!(hooks_[i] & LIVE)) continue;
    Behaviour* b = behaviours_[i];
    if (b && b->isActiveAndEnabled()) {
      b->LateUpdate();
      if (!b->hasLateUpdate_) {
        hooks_[i] |= NO_LATE_UPDATE;
        hookListsStale_ = true;
      }
    }
  }

  // 6. render
  if (backend_) backend_->Render();

  // 7. end of frame
  routines_.ResumeEndOfFrame();

  // 8. deferred destruction
  for (size_t i = 0; i < pendingDestroy_.size(); ++i) {
    if (GameObject* g = pendingDestroy_[i].Get()) DestroyNow(*g);
  }
  pendingDestroy_.clear();
  if (behavioursHaveHoles_) CompactBehaviours();
  // An unloaded scene stays until its last root has gone, and for as long as it is the active one.
  std::erase_if(scenes_,
                [this](const auto& s) { return !s->isLoaded() && s->roots_.empty() && s.get() != activeScene_; });
}

void Engine::RegisterBehaviour(Behaviour& b) {
  b.engineSlot_ = behaviours_.size();
  behaviours_.push_back(&b);
  hooks_.push_back(0);
  // One word covers 64 slots, so the 65th behaviour adds a second word. The other tables grow by
  // one entry each.
  if (mayStart_.size() * 64 < behaviours_.size()) mayStart_.push_back(0);
  ++behaviourRevision_;
}

void Engine::UnregisterBehaviour(Behaviour& b) {
  if (b.engineSlot_ < behaviours_.size() && behaviours_[b.engineSlot_] == &b) {
    // The slot is emptied rather than erased, because running passes and the hook lists refer to
    // behaviours by slot number.
    behaviours_[b.engineSlot_] = nullptr;
    behavioursHaveHoles_ = true;
    hookListsStale_ = true;
  }
  ++behaviourRevision_;
}

// Closes the holes while keeping the order of registration, and with it the order of the hooks.
// With slots A, empty, C, the last moves from 2 to 1 and takes its hook bits and may-start bit
// along.
void Engine::CompactBehaviours() {
  size_t w = 0;
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    const bool mayStart = (mayStart_[i / 64] >> (i % 64)) & 1;
    // Cleared before the bit at w is set: when w equals i, the other order would lose it.
    mayStart_[i / 64] &= ~(std::uint64_t{1} << (i % 64));
    if (!b) continue;
    b->engineSlot_ = w;
    hooks_[w] = hooks_[i];
    if (mayStart) mayStart_[w / 64] |= std::uint64_t{1} << (w % 64);
    behaviours_[w++] = b;
  }
  behaviours_.resize(w);
  hooks_.resize(w);
  mayStart_.resize((w + 63) / 64);
  behavioursHaveHoles_ = false;
  // The lists hold old slot numbers now and must be rebuilt before the next pass.
  hookListsStale_ = true;
}

void Engine::RebuildHookLists() {
  updates_.clear();
  lateUpdates_.clear();
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    if (!behaviours_[i] || !(hooks_[i] & STARTED)) continue;
    if (!(hooks_[i] & NO_UPDATE)) updates_.push_back(i);
    if (!(hooks_[i] & NO_LATE_UPDATE)) lateUpdates_.push_back(i);
  }
  hookListsStale_ = false;
}

void Engine::MayStart(Behaviour& b) {
  const size_t slot = b.engineSlot_;
  if (slot < behaviours_.size() && behaviours_[slot] == &b) mayStart_[slot / 64] |= std::uint64_t{1} << (slot % 64);
}

// Returns the first marked slot at or after from, or the table size when there is none, which ends
// the loop in RunFrame.
size_t Engine::NextMayStart(size_t from) const {
  for (size_t w = from / 64; w < mayStart_.size(); ++w) {
    std::uint64_t bits = mayStart_[w];
    // In the first word the bits below from are masked out: from 70 drops bits 0 to 5 of word 1.
    // __builtin_ctzll is undefined for 0, hence the test after it.
    if (w == from / 64) bits &= ~std::uint64_t{0} << (from % 64);
    if (bits) return w * 64 + static_cast<size_t>(__builtin_ctzll(bits));
  }
  return behaviours_.size();
}

void Engine::Destroy(GameObject& object) {
  // The object stays alive and usable for the rest of the frame; RunFrame frees it after
  // rendering.
  pendingDestroy_.emplace_back(&object);
}

// Calls the closing hooks from the object down to its children, without freeing anything.
// OnDisable goes to behaviours whose enable hook has run, and OnDestroy to those that have woken.
void Engine::Teardown(GameObject& object) {
  for (size_t i = 0; i < object.components_.size(); ++i) {
    if (auto* b = object.components_[i]->AsBehaviour()) {
      b->StopAllRoutines();
      if (b->enableHookCalled_) {
        // Cleared before the call, so that code run by OnDisable does not see the behaviour as
        // still enabled.
        b->enableHookCalled_ = false;
        b->OnDisable();
      }
      if (b->awoken_) b->OnDestroy();
    }
  }
  for (size_t i = 0; i < object.children_.size(); ++i) Teardown(*object.children_[i]);
}

void Engine::DestroyNow(GameObject& object) {
  // The hooks run while the object is still attached, so they can reach its parent and scene. The
  // reference is dead once doomed is reset.
  Teardown(object);
  object.activeInHierarchy_ = false;
  if (object.parent_ || object.scene_) {
    std::unique_ptr<GameObject> doomed = object.Detach();
    doomed.reset();
  }
}

// Searches loaded scenes in the order they were added, then the persistent one. A root is passed
// over when it, or the match found under it, is inactive.
GameObject* Engine::FindActiveObject(const std::string& name) const {
  auto search = [&](const Scene& s) -> GameObject* {
    for (const auto& root : s.roots_) {
      if (!root->activeInHierarchy()) continue;
      if (GameObject* g = root->FindChild(name); g && g->activeInHierarchy()) return g;
    }
    return nullptr;
  };
  for (const auto& s : scenes_) {
    if (!s->isLoaded()) continue;
    if (GameObject* g = search(*s)) return g;
  }
  return search(*persistent_);
}

void Engine::NotifyPause(bool paused) {
  if (tap_) tap_->Pause(paused);
  ForEachActiveBehaviour([paused](Behaviour& b) { b.OnApplicationPause(paused); });
}

void Engine::NotifyQuit() {
  ForEachActiveBehaviour([](Behaviour& b) { b.OnApplicationQuit(); });
}

GameObject& Engine::CreateTemplate(std::string name, Function<void(GameObject&)> build) {
  TemplateDef& def = templateDefs_.emplace_back(TemplateDef{std::move(name), std::move(build)});
  auto root = std::make_unique<GameObject>(def.name);
  // The template keeps this pointer, so the entries of templateDefs_ must not move when more are
  // added.
  root->templateDef_ = &def;
  def.build(*root);
  GameObject& ref = *root;
  templates_.push_back(std::move(root));
  return ref;
}

// ---- scenes ----

Scene* Engine::SceneByBuildIndex(int buildIndex) const {
  for (const auto& s : scenes_) {
    if (s->buildIndex() == buildIndex && s->isLoaded()) return s.get();
  }
  return nullptr;
}

int Engine::LoadedSceneCount() const {
  return static_cast<int>(std::count_if(scenes_.begin(), scenes_.end(), [](const auto& s) { return s->isLoaded(); }));
}

Scene& Engine::BuildScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= BuildListSize()) {
    throw std::out_of_range("scene build index " + std::to_string(buildIndex) + " is not in the build list");
  }
  const SceneDef& def = buildList_[static_cast<size_t>(buildIndex)];
  scenes_.push_back(std::make_unique<Scene>(buildIndex, def.name));
  Scene& scene = *scenes_.back();
  // Set before the build, so code run by it already finds an active scene.
  if (!activeScene_) activeScene_ = &scene;
  def.build(scene);
  // Everything built wakes together, as a loaded scene does.
  scene.loaded_ = true;
  // Waking waits until the whole scene exists, so an Awake hook can find objects built after its
  // own.
  for (size_t i = 0; i < scene.roots_.size(); ++i) scene.roots_[i]->RefreshActive();
  return scene;
}

// Replaces or adds a scene inside this call. Old objects leave the game at once, but their memory
// lasts until a frame ends.
Scene& Engine::LoadSceneNow(int buildIndex, LoadSceneMode mode) {
  if (mode == LoadSceneMode::Single) {
    for (auto& s : scenes_) DestroyScene(*s);
    activeScene_ = nullptr;
  }
  Scene& s = BuildScene(buildIndex);
  if (mode == LoadSceneMode::Single) activeScene_ = &s;
  return s;
}

AsyncOperation& Engine::RequestLoad(int buildIndex, LoadSceneMode mode) {
  if (buildIndex < 0 || buildIndex >= BuildListSize()) {
    throw std::out_of_range("scene build index " + std::to_string(buildIndex) + " is not in the build list");
  }
  AsyncOperation& op = operations_.emplace_back();
  // With loadSeconds 0.5, a request made at time 10 completes in the first later frame whose time
  // is at least 10.5.
  const double readyAt = time_.time + buildList_[static_cast<size_t>(buildIndex)].loadSeconds;
  pendingSceneOps_.push_back({true, buildIndex, mode, time_.frameCount, readyAt, &op});
  return op;
}

// A ready time of 0 makes it due in the next frame. When no loaded scene has the index, nothing is
// destroyed and the operation still completes.
AsyncOperation& Engine::RequestUnload(int buildIndex) {
  AsyncOperation& op = operations_.emplace_back();
  pendingSceneOps_.push_back({false, buildIndex, LoadSceneMode::Additive, time_.frameCount, 0, &op});
  return op;
}

void Engine::DestroyScene(Scene& s) {
  // Its objects leave the game at once and are freed at the end of the frame.
  s.loaded_ = false;
  for (size_t i = 0; i < s.roots_.size(); ++i) {
    s.roots_[i]->RefreshActive();
    Destroy(*s.roots_[i]);
  }
  if (activeScene_ == &s) activeScene_ = nullptr;
}

void Engine::CompleteSceneOps() {
  if (pendingSceneOps_.empty()) return;
  // Operations are split first and then run in the order of request. Hooks and callbacks may
  // request more, which join the new pending list without disturbing this loop.
  std::vector<PendingSceneOp> due;
  std::vector<PendingSceneOp> later;
  for (const PendingSceneOp& p : pendingSceneOps_) {
    (p.requestedFrame < time_.frameCount && p.readyAt <= time_.time ? due : later).push_back(p);
  }
  pendingSceneOps_ = std::move(later);
  for (const PendingSceneOp& p : due) {
    if (p.load) {
      if (p.mode == LoadSceneMode::Single) {
        for (auto& s : scenes_) {
          if (s->isLoaded()) DestroyScene(*s);
        }
      }
      Scene& s = BuildScene(p.buildIndex);
      if (p.mode == LoadSceneMode::Single) activeScene_ = &s;
    } else {
      for (auto& s : scenes_) {
        if (s->buildIndex() == p.buildIndex && s->isLoaded()) DestroyScene(*s);
      }
      // The active scene was unloaded, so the first one still loaded takes its place; with none
      // left it stays null.
      if (!activeScene_) {
        for (auto& s : scenes_) {
          if (s->isLoaded()) {
            activeScene_ = s.get();
            break;
          }
        }
      }
    }
    // Marked done before the callbacks, so they see a finished operation.
    p.op->isDone = true;
    p.op->progress = 1;
    for (auto& cb : p.op->completed) cb(*p.op);
  }
}

}  // namespace tf
