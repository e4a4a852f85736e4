/*
 * Gathers a snapshot of the running game into one JSON object, asking the engine, the saved data
 * and the active objects at the moment of the call. Player, game controller and gift values are
 * left out when their object is not active, so a reader must allow for missing keys.
 * PlayerStateName uses the same lookup and naming as the playerState key, so a script can wait for
 * the text it sees printed.
 */
#include "app/State.h"

#include "app/Operations.h"
#include "device/InGameSoundManager.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Json.h"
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
// The name picks the object and the cast checks its type; null means that nothing active was found
// or that it is not a T, so callers test the result.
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
  Json s;
  const TimeState& t = Engine::Current().Time();
  s.Set("frame", t.frameCount);
  s.Set("time", t.time);
  if (auto* p = Find<PlayerMovement>("PlayerMovement")) {
    const Vector3 pos = p->transform().position();
    s.Set("playerState", ToString(p->playerState()));
    s.Set("direction", ToString(p->playerDirection()));
    s.Set("position", Json::Array({pos.x, pos.y, pos.z}));
    s.Set("speed", p->currentSpeed());
  }
  s.Set("score", FrontUIController::CurrentScore());
  const GameData& data = GameData::GetSerializedInstance();
  s.Set("maxScore", data.maxScore);
  s.Set("lives", data.lifeAmount);
  s.Set("gems", Json::Array({data.jewelsAmount[0], data.jewelsAmount[1]}));
  s.Set("skinIndex", data.skinIndex);
  if (auto* gc = Find<GameController>("GameController")) {
    s.Set("hardcore", gc->hardcoreActivated());
    s.Set("runs", gc->runsStarted());
    s.Set("deaths", gc->deaths());
  }
  int tiles = 0;
  Engine::Current().ForEachActiveBehaviour([&tiles](Behaviour& b) {
    // Classes derived from DefaultTileController count too, while inactive tiles are not visited.
    if (dynamic_cast<DefaultTileController*>(&b)) ++tiles;
  });
  s.Set("tilesInUse", tiles);
  s.Set("language", ToString(MainAssets::I().gameSettings->language));
  s.Set("touchScreen", Application::touchScreen());
  // Starts as an array so that the panels key is present, and empty, even without an active menu.
  Json panels = Json::Array();
  if (auto* menu = Find<MenuController>("MenuController")) {
    for (const std::string& name : menu->ShownPanels()) panels.Push(name);
  }
  s.Set("panels", std::move(panels));
  s.Set("canContinue", StaticGameController::CanContinue());
  const auto music = InGameSoundManager::PlayingMusic();
  // The key is set even when no music plays, then with a default Json value; any track other than
  // Hardcore is reported as Game.
  s.Set("music", music ? Json(*music == Music::Hardcore ? "Hardcore" : "Game") : Json());
  if (auto* gift = Find<GiftController>("GiftController")) {
    s.Set("giftDay", gift->currentDay());
    s.Set("giftAvailable", gift->IsTodaysGiftWaiting());
    s.Set("giftClosed", gift->calendarClosed());
  }
  return s.Dump();
}

}  // namespace tf::app
