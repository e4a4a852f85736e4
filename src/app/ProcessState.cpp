#include "app/ProcessState.h"

#include <memory>
#include <stdexcept>

#include "device/InGameSoundManager.h"
#include "device/VibrationUtils.h"
#include "engine/Application.h"
#include "engine/Check.h"
#include "engine/Engine.h"
#include "engine/JavaBridge.h"
#include "engine/LocalClock.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/audio/Audio.h"
#include "foundation/BestRun.h"
#include "foundation/Channels.h"
#include "foundation/GameData.h"
#include "foundation/PublishedMixers.h"
#include "foundation/RunScore.h"
#include "foundation/StaticGameController.h"
#include "interface/Settings.h"
#include "progress/GemsController.h"

namespace tf {

// Not here, on purpose: checked handles that read none once their engine
// is gone (the registries' caches, the camera shake, the music playing, the
// audio listener); registries filled the same way by every game (templates,
// meshes, the automation's operations); and the engine's own bookkeeping
// (the running engine, instance ids, the routines' frame allocator).
void ProcessState::Reset() {
  if (Engine::HasCurrent()) throw std::logic_error("the process state is reset between games, not while one runs");

  // The engine's services.
  Random::ClearQueuedValues();
  PlayerPrefs::UseStore(std::make_unique<MemoryPrefs>());
  Screen::SetSize(540, 960);
  Screen::UseWholeScreenAsSafeArea();
  Screen::SetDpi(96);
  Application::SetPlatform(Application::BuildPlatform());
  Application::UseUrlOpener(std::make_shared<RecordingUrlOpener>());
  Application::ClearQuitRequest();
  Application::SetDeviceLocale("");
  Application::SetTouchScreen(std::nullopt);
  LocalClock::UseSystemTime();
  Time::UseDeviceClock({});
  AudioOutput::Use(std::make_shared<NullAudioOutput>());
  JavaBridge::Use(nullptr);
  ClearBrokenInvariants();

  // The game's statics.
  ForEachChannel([](const char*, auto& channel) { channel.RemoveGoneListeners(); });
  StaticGameController::ResetForNewProcess();
  BestRun::ResetForNewProcess();
  GameData::ResetForNewProcess();
  GemsController::ResetForNewProcess();
  RunScore::ResetForNewProcess();
  PublishedMixers::Publish(nullptr, nullptr);
  CanvasHelper::Helpers().clear();
  VibrationUtils::ResetForNewProcess();
  InGameSoundManager::ResetForNewProcess();
}

}  // namespace tf
