#include "app/Bot.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "app/Gestures.h"
#include "app/Operations.h"
#include "app/Recorder.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Screen.h"
#include "engine/Sort.h"
#include "interface/MenuController.h"
#include "level/TileControllers.h"
#include "player/PlayerMovement.h"
#include "progress/RestartController.h"

namespace tf::app {

namespace {

constexpr float kTile = 6;
// Frames between two menu operations, so each has shown its panel.
constexpr int kMenuPause = 30;

template <class T>
T* Find(const char* className) {
  return dynamic_cast<T*>(Operations::FirstActive(className));
}

// std::lround (halves away from zero) without the call, for the path's
// cells; far-off values take the library's.
int Round(float v) {
  if (!(std::abs(v) < 1e6f)) return static_cast<int>(std::lround(v));
  const int i = static_cast<int>(v);  // towards zero, exact
  const float rest = v - static_cast<float>(i);
  return rest >= 0.5f ? i + 1 : rest <= -0.5f ? i - 1 : i;
}

using Cell = std::pair<int, int>;
Cell CellOf(const Vector3& p) {
  return {Round(p.x / kTile), Round(p.z / kTile)};
}

}  // namespace

// Room made at once, so that the bot's frames allocate nothing in a run.
Bot::Bot() {
  solid_.reserve(256);
  tiles_.reserve(256);
  spikeTemplates_.reserve(16);
}

void Bot::BeforeFrame() {
  if (!followUps_.empty()) {
    followUps_.front()();
    followUps_.pop_front();
  }
  if (cooldownFrames_ > 0) --cooldownFrames_;
  if (menuPauseFrames_ > 0) --menuPauseFrames_;
  auto* player = Player();
  if (!player) return;
  switch (player->playerState()) {
    case PlayerState::Dead:
      if (++deadFrames_ >= kMenuPause) {
        deadFrames_ = 0;
        if (auto* restart = Find<RestartController>("RestartController")) {
          RecordCall("RestartController.RestartGame", "");
          restart->RestartGame();
        }
        menuPauseFrames_ = kMenuPause;
      }
      return;
    case PlayerState::Waiting: {
      if (menuPauseFrames_ > 0) return;
      auto* menu = Find<MenuController>("MenuController");
      if (!menu) return;
      const auto shown = menu->ShownPanels();
      auto showing = [&shown](const char* p) {
        for (const auto& s : shown) {
          if (s == p) return true;
        }
        return false;
      };
      if (showing("Block")) return;  // still loading
      const char* panel = showing("HowToPlay") ? "HowToPlay" : showing("Menu") ? "Menu" : nullptr;
      if (!panel) return;
      RecordCall("MenuController.StartGameButton", panel);
      menu->StartGameButton(panel);
      menuPauseFrames_ = kMenuPause;
      return;
    }
    case PlayerState::Jumping: return;
    case PlayerState::Alive:
      if (cooldownFrames_ == 0) Steer();
      return;
  }
}

PlayerMovement* Bot::Player() {
  PlayerMovement* p = player_.Get();
  if (p && p->isActiveAndEnabled()) return p;
  p = Find<PlayerMovement>("PlayerMovement");
  player_ = p;
  return p;
}

// Every copy of a template is built alike: a template's tiles carry spikes
// or none do.
bool Bot::IsSpikeTile(const GameObject& tile) {
  const TemplateDef* def = tile.templateDef();
  for (const auto& known : spikeTemplates_) {
    if (def && known.first == def) return known.second;
  }
  const bool spikes = const_cast<GameObject&>(tile).FindChild("Spikes") != nullptr;
  if (def) spikeTemplates_.emplace_back(def, spikes);
  return spikes;
}

// The ground as a player sees it: where tiles stand or are landing, as far
// as the steering looks (two steps either way). Spikes are not told apart:
// a spiked tile is jumped like a gap.
void Bot::Look(Cell around) {
  auto near = [around](Cell c) {
    return std::abs(c.first - around.first) <= 2 && std::abs(c.second - around.second) <= 2;
  };
  Engine& engine = Engine::Current();
  if (tilesRevision_ != engine.BehaviourRevision()) {
    tiles_.clear();
    // Class names rather than casts; all tiles, active or not.
    engine.ForEachBehaviour([this](Behaviour& b) {
      const char* name = b.ClassName();
      if (std::strcmp(name, "DefaultTileController") == 0) tiles_.push_back({&b, false});
      if (std::strcmp(name, "FirstTileController") == 0) tiles_.push_back({&b, true});
    });
    tilesRevision_ = engine.BehaviourRevision();
  }
  solid_.clear();
  for (Tile& tile : tiles_) {
    Behaviour* b = tile.behaviour.Get();
    if (!b) continue;
    if (!tile.first) {
      auto* t = static_cast<DefaultTileController*>(b);
      if (!t->isActiveAndEnabled()) continue;  // most of the pool sleeps
      if (!tile.cellKnown || t->targetPos() != tile.cellOf) {
        tile.cellOf = t->targetPos();
        tile.cell = CellOf(tile.cellOf);
        tile.cellKnown = true;
      }
      const Cell c = tile.cell;
      if (near(c) && t->GetTileType() == TileType::Filled && !IsSpikeTile(t->gameObject())) solid_.push_back(c);
    } else if (auto* f = static_cast<FirstTileController*>(b); f->isActiveAndEnabled() && !f->isFalling()) {
      const Cell c = CellOf(f->transform().position());
      if (near(c)) solid_.push_back(c);
    }
  }
  Sort(solid_);
}

bool Bot::Solid(Cell c) const {
  return std::binary_search(solid_.begin(), solid_.end(), c);
}

void Bot::Steer() {
  auto* player = Player();
  const Vector3 pos = player->transform().position();
  const Vector3 dir = player->directionVector();
  const Vector3 side = dir.z > 0.5f ? vec::left : vec::forward;
  const Cell here = CellOf(pos);
  auto step = [](Cell c, const Vector3& d, int n) {
    return Cell{c.first + static_cast<int>(std::lround(d.x)) * n, c.second + static_cast<int>(std::lround(d.z)) * n};
  };
  // How far past the centre of its tile the cube is, along its way.
  const Vector3 centre{here.first * kTile, pos.y, here.second * kTile};
  const float along = glm::dot(pos - centre, dir);

  Look(here);
  const Cell ahead = step(here, dir, 1);
  if (Solid(ahead)) return;
  // The path only runs forward and left, so a tile beside this one, or one
  // beyond a gap beside it, can only mean that the path turns here (a gap
  // or spikes there are jumped next).
  auto leads = [&](const Vector3& d) { return Solid(step(here, d, 1)) || Solid(step(here, d, 2)); };
  if (!leads(dir) && leads(side)) {
    if (along >= -0.4f) Tap();  // turn at the centre
    return;
  }
  if (along >= -0.3f) Jump();  // a gap or spikes ahead: the jump lands two tiles on
}

void Bot::Tap() {
  InjectTap(followUps_);
  cooldownFrames_ = GestureFrames();
}

void Bot::Jump() {
  InjectSwipeUp(followUps_);
  cooldownFrames_ = GestureFrames();
}

}  // namespace tf::app
