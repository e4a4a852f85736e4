#include "app/State.h"

#include <nlohmann/json.hpp>

#include "app/Operations.h"
#include "device/InGameSoundManager.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "foundation/GameData.h"
#include "foundation/MainAssets.h"
#include "foundation/StaticGameController.h"
#include "interface/FrontUIController.h"
#include "interface/MenuController.h"
#include "level/GameController.h"
#include "level/TileControllers.h"
#include "player/PlayerMovement.h"
#include "progress/GemsController.h"
#include "progress/GiftController.h"

namespace tf::app {

namespace {
template <class T>
T* Find(const char* className) {
  return dynamic_cast<T*>(Operations::FirstActive(className));
}
}  // namespace

std::string PlayerStateName() {
  auto* p = Find<PlayerMovement>("PlayerMovement");
  return p ? ToString(p->playerState()) : "";
}

std::string StateJson() {
  nlohmann::ordered_json s;
  const TimeState& t = Engine::Current().Time();
  s["frame"] = t.frameCount;
  s["time"] = t.time;
  if (auto* p = Find<PlayerMovement>("PlayerMovement")) {
    const Vector3 pos = p->transform().position();
    s["playerState"] = ToString(p->playerState());
    s["direction"] = ToString(p->playerDirection());
    s["position"] = {pos.x, pos.y, pos.z};
    s["speed"] = p->currentSpeed();
  }
  s["score"] = FrontUIController::CurrentScore();
  const GameData& data = GameData::GetSerializedInstance();
  s["maxScore"] = data.maxScore;
  s["lives"] = data.lifeAmount;
  s["gems"] = {data.jewelsAmount[0], data.jewelsAmount[1]};
  s["skinIndex"] = data.skinIndex;
  if (auto* gc = Find<GameController>("GameController")) {
    s["hardcore"] = gc->hardcoreActivated();
    s["runs"] = gc->runsStarted();
    s["deaths"] = gc->deaths();
  }
  int tiles = 0;
  Engine::Current().ForEachActiveBehaviour([&tiles](Behaviour& b) {
    if (dynamic_cast<DefaultTileController*>(&b)) ++tiles;
  });
  s["tilesInUse"] = tiles;
  s["language"] = ToString(MainAssets::I().gameSettings->language);
  s["touchScreen"] = Application::touchScreen();
  s["panels"] = nlohmann::ordered_json::array();
  if (auto* menu = Find<MenuController>("MenuController")) s["panels"] = menu->ShownPanels();
  s["canContinue"] = StaticGameController::CanContinue();
  const auto music = InGameSoundManager::PlayingMusic();
  s["music"] =
      music ? nlohmann::ordered_json(*music == Music::Hardcore ? "Hardcore" : "Game") : nlohmann::ordered_json();
  if (auto* gift = Find<GiftController>("GiftController")) {
    s["giftDay"] = gift->currentDay();
    s["giftAvailable"] = gift->IsTodaysGiftWaiting();
    s["giftClosed"] = gift->calendarClosed();
  }
  return s.dump();
}

}  // namespace tf::app
