// The whole game, headless, in this process: the real scenes and content,
// a fresh engine and fresh process-wide state per test, and helpers that
// read what a player would see.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Bot.h"
#include "app/Operations.h"
#include "app/ProcessState.h"
#include "backends/headless/HeadlessBackend.h"
#include "content/Content.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/audio/Audio.h"
#include "foundation/GameData.h"
#include "foundation/MainAssets.h"
#include "foundation/StaticGameController.h"
#include "interface/FrontUIController.h"
#include "interface/MenuController.h"
#include "level/GameController.h"
#include "level/TileControllers.h"
#include "player/PlayerMovement.h"
#include "progress/RestartController.h"

namespace tf::test {

class GameTest : public ::testing::Test {
 protected:
  explicit GameTest(PrefMap saved = {}, RuntimePlatform platform = RuntimePlatform::LinuxPlayer) {
    ProcessState::Reset();
    Application::SetPlatform(platform);
    PlayerPrefs::UseStore(std::make_unique<MemoryPrefs>(std::move(saved)));
    Random::InitState(11);
    audio_ = std::make_shared<RecordingAudioOutput>();
    AudioOutput::Use(audio_);
    engine_ = std::make_unique<Engine>(&backend_, 1.0 / 60.0);
    InstallContent();
    app::RegisterGameOperations();
    SceneManager::LoadScene(0);
  }
  ~GameTest() override {
    engine_.reset();
    ProcessState::Reset();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      if (autoplay) bot_.BeforeFrame();
      engine_->RunFrame();
    }
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

  template <class T>
  T& Find(const char* className) {
    auto* t = dynamic_cast<T*>(app::Operations::FirstActive(className));
    if (!t) throw std::logic_error(std::string("no active ") + className);
    return *t;
  }
  PlayerMovement& Player() { return Find<PlayerMovement>("PlayerMovement"); }
  MenuController& Menu() { return Find<MenuController>("MenuController"); }
  GameController& Game() { return Find<GameController>("GameController"); }
  RestartController& RestartPanel() { return Find<RestartController>("RestartController"); }
  std::vector<std::string> Panels() { return Menu().ShownPanels(); }
  int TilesInUse() {
    int n = 0;
    engine_->ForEachActiveBehaviour([&n](Behaviour& b) { n += dynamic_cast<DefaultTileController*>(&b) ? 1 : 0; });
    return n;
  }

  // The pooled path tile resting at (x, 0, z), if any.
  DefaultTileController* TileAt(float x, float z) {
    DefaultTileController* found = nullptr;
    for (const char* pool : {"Tile Pool", "SpikeTile Pool"}) {
      GameObject* p = GameObject::Find(pool);
      if (!p) continue;
      for (const auto& child : p->children()) {
        auto* t = child->GetComponent<DefaultTileController>();
        if (child->activeSelf() && t->targetPos() == Vector3(x, 0, z)) found = t;
      }
    }
    return found;
  }

  // A tap and an upward swipe as this build takes them.
  void Tap() {
    InputState& in = engine_->Input();
    if (Application::platform() == RuntimePlatform::Android) {
      in.InjectTouch(0, TouchPhase::Began, {270, 480});
      Frames(1);
      in.InjectTouch(0, TouchPhase::Ended, {270, 480});
    } else {
      in.InjectMouseDown(0, {270, 480});
    }
    Frames(1);
  }
  void Swipe() {
    InputState& in = engine_->Input();
    if (Application::platform() == RuntimePlatform::Android) {
      in.InjectTouch(0, TouchPhase::Began, {270, 400});
      Frames(1);
      in.InjectTouch(0, TouchPhase::Moved, {275, 600});
      Frames(1);
      in.InjectTouch(0, TouchPhase::Ended, {275, 600});
    } else {
      in.InjectMouseDown(1, {270, 480});
    }
    Frames(1);
  }
  // Slides on until the cube's z reaches `z` (at most 10 s).
  void SlideTo(float z) {
    for (int i = 0; i < 600 && Player().transform().position().z < z; ++i) Frames(1);
  }

  // Loads, then starts a run as a player does (how to play comes first).
  void StartRun() {
    Seconds(3.2);  // loading ends 3 s after start
    Menu().StartGameButton("Menu");
    Frames(1);
    Menu().StartGameButton("HowToPlay");
    Frames(1);
  }

  bool autoplay = false;
  std::shared_ptr<RecordingAudioOutput> audio_;

 private:
  HeadlessBackend backend_{1.0 / 60.0, true};  // the draw list's tests read what is drawn
  std::unique_ptr<Engine> engine_;
  app::Bot bot_;
};

}  // namespace tf::test
