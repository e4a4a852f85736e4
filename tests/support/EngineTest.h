// A fresh engine (fixed 1/60 s step) and fresh process-wide state (memory
// preferences among it) for every test case; and a behaviour that logs its
// hooks.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ProcessState.h"
#include "content/Content.h"
#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "foundation/StaticGameController.h"

namespace tf::test {

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    ProcessState::Reset();
    Random::InitState(1);
    engine_ = std::make_unique<Engine>(nullptr, 1.0 / 60.0);
    // A loaded scene for objects made by the test.
    SceneManager::SetBuildList({{"Test", [](Scene&) {}}});
    scene_ = &SceneManager::LoadScene(0);
  }
  ~EngineTest() override {
    engine_.reset();
    ProcessState::Reset();
  }

  Engine& engine() { return *engine_; }
  Scene& scene() { return *scene_; }
  void Frames(int n) { engine_->RunFrames(n); }

  // A log for HookLog that outlives the engine: its teardown still runs the
  // hooks of what a test leaves behind.
  std::vector<std::string> hookLog;

 private:
  std::unique_ptr<Engine> engine_;
  Scene* scene_ = nullptr;
};

// Writes "<name>.<Hook>" into a shared log for every hook it sees.
class HookLog : public Behaviour {
 public:
  HookLog(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
  void Awake() override { Add("Awake"); }
  void OnEnable() override { Add("OnEnable"); }
  void Start() override { Add("Start"); }
  void Update() override { Add("Update"); }
  void LateUpdate() override { Add("LateUpdate"); }
  void OnDisable() override { Add("OnDisable"); }
  void OnDestroy() override { Add("OnDestroy"); }
  void Add(const std::string& what) { log_.push_back(name_ + "." + what); }

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

}  // namespace tf::test
