#include "level/TileManager.h"

#include "engine/Check.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "foundation/BehaviourExtensions.h"
#include "foundation/GameEvents.h"
#include "foundation/PlayerEvents.h"

namespace tf {

void TileManager::Awake() {
  GameEvents::SpawnTileEvent.AddListener(*this, [this] { SpawnTile(); });
  GameEvents::RestartGameEvent.AddListener(*this, [this](GameRestartBehaviour b) { ResetLevel(b); });
  GameEvents::PoolResetEvent.AddListener(*this, [this](GameRestartBehaviour b) { ResetLevelBasedOnPool(b); });
  PlayerEvents::EndJumpEvent.AddListener(*this, [this] { ChangeTilesColor(); });
}

void TileManager::ConfigureStart() {
  material->SetColor(BASE_COLOR, colors.at(0));
  lastTile = initialTile->GetComponent<AbstractTileController>();
  PathRandom::NewPath();
  // A new run's cube starts facing forward: the steps it reaches before a
  // player can act go that way, plain, resting and without gems.
  openingDirection_ = 1;
  openingSteps_ = OPENING_STEP_AMOUNT;
  for (int i = 0; i < settings->startTileAmount; ++i) SpawnTile();
  openingSteps_ = 0;
}

void TileManager::LayOpening(int direction) {
  currentDirection_ = direction;
  lastTile = initialTile->GetComponent<AbstractTileController>();
  for (int i = 0; i < CONTINUE_TILE_AMOUNT; ++i) CreateTile(TileType::Filled, true);
}

void TileManager::SpawnTile() {
  HandleTileCreation();
  HandleTilePickUp();
  if (openingSteps_ > 0) --openingSteps_;
}

// Every step draws as the path always does; an opening step keeps the
// cube's direction and places neither hazard nor gem.
void TileManager::HandleTileCreation() {
  const bool opening = openingSteps_ > 0;
  const float v = PathRandom::value();
  if (v > settings->emptyTileProbability) {
    const float w = PathRandom::value();
    if (!opening) CreateTile(w > 0.5f ? TileType::Empty : TileType::Spike);
  } else {
    currentDirection_ = PathRandom::Range(0, DIRECTIONS_AMOUNT);
  }
  if (opening) currentDirection_ = openingDirection_;
  CreateTile(TileType::Filled, opening);
}

void TileManager::HandleTilePickUp() {
  if (PathRandom::value() < settings->pickUpProbability) {
    const int gem = GetGemIndex();
    if (openingSteps_ == 0) currentTile->SetPickUp(gem);
  }
}

int TileManager::GetGemIndex() const {
  return PathRandom::value() <= settings->rubyJewellProbability ? 1 : 0;
}

DefaultTileController* TileManager::GetTemplateForType(TileType tileType) const {
  for (const TileTemplateData& t : tileTemplates) {
    if (t.tileType == tileType) return t.tileTemplate;
  }
  return nullptr;
}

void TileManager::CreateTile(TileType tileType, bool atRest) {
  DefaultTileController* tileTemplate = GetTemplateForType(tileType);
  // Without it the path stops growing here, and the run goes on to its end.
  TF_CHECK(tileTemplate, "a tile type without a template") return;
  currentTile = &tileTemplate->GetPooledInstance<DefaultTileController>();
  const Vector3 anchor = lastTile->GetAnchorForIndex(currentDirection_);
  if (atRest) {
    currentTile->InitializeTileAtRest({anchor.x, 0, anchor.z});
  } else {
    currentTile->InitializeTile({anchor.x, 0, anchor.z});
  }
  switch (currentTile->GetTileType()) {
    case TileType::Empty: currentTile->ReturnToPool(); break;
    case TileType::Filled: break;
    default: TF_CHECK(false, "a tile of a type the path does not lay") break;
  }
  lastTile = currentTile;
}

void TileManager::ResetLevel(GameRestartBehaviour behaviour) {
  if (behaviour == GameRestartBehaviour::Reset)
    BehaviourExtensions::CallActionNextFrame(*this, [this] { ConfigureStart(); });
}

// The tile pool raises this from its own reset, while other pools (the
// spike tiles') may still be about to reset: the path is laid at the end
// of the frame, after every pool has put its copies away.
void TileManager::ResetLevelBasedOnPool(GameRestartBehaviour behaviour) {
  if (behaviour == GameRestartBehaviour::Continue)
    BehaviourExtensions::CallActionNextFrame(*this, [this] { ContinueConfig(); });
}

void TileManager::ContinueConfig() {
  LayOpening(0);  // a continued run's cube starts facing left
  for (int i = 0; i < settings->startTileAmount - CONTINUE_TILE_AMOUNT; ++i) SpawnTile();
}

Routine TileManager::ChangeMaterialColorRoutine() {
  const Color start = material->GetColor(BASE_COLOR);
  const Color end = colors.at(static_cast<size_t>(Random::Range(0, static_cast<int>(colors.size()))));
  float t = 0;
  while (true) {
    material->SetColor(BASE_COLOR, Color::Lerp(start, end, t));
    t += Time::deltaTime() / settings->changeColorSpeed;
    co_await WaitForEndOfFrame();
    if (t > 1) co_return;
  }
}

}  // namespace tf
