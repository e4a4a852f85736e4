// Lays the path: a chain of tiles on a 6-unit grid running forward (+z) or
// left (-x), turning at random, with gaps, spike tiles and gems. One step
// more for every plain tile that starts to fall, so the path ahead keeps its
// length; rebuilt on a restart: a new run from the random steps, whose first
// ones lie plain and resting in the cube's direction, a continued run from
// three plain tiles to the left. Also owns the tiles' shared colour, blended to a palette
// colour at every landing.
#pragma once

#include <memory>
#include <vector>

#include "engine/Assets.h"
#include "engine/Behaviour.h"
#include "foundation/GameTypes.h"
#include "foundation/TileManagerSettings.h"
#include "level/TileControllers.h"

namespace tf {

struct TileTemplateData {
  DefaultTileController* tileTemplate;
  TileType tileType;
};

class TileManager : public Behaviour {
 public:
  const char* ClassName() const override { return "TileManager"; }
  static constexpr int DIRECTIONS_AMOUNT = 2;
  static constexpr const char* BASE_COLOR = "_BaseColor";
  // The plain tiles a continued run begins with, to the left, resting.
  static constexpr int CONTINUE_TILE_AMOUNT = 3;
  // The first steps of a new run, which its cube reaches before a player
  // can act: a second of plain ground at the starting speed, in the cube's
  // direction, resting, with nothing on it.
  static constexpr int OPENING_STEP_AMOUNT = 2;

  std::shared_ptr<Material> material;
  Handle<GameObject> initialTile;
  std::shared_ptr<TileManagerSettings> settings;
  std::vector<Color> colors;
  std::vector<TileTemplateData> tileTemplates;

  void Awake() override;
  void Start() override { ConfigureStart(); }

  int currentDirection() const { return currentDirection_; }

 private:
  void ConfigureStart();
  void SpawnTile();
  void HandleTileCreation();
  void HandleTilePickUp();
  int GetGemIndex() const;
  void CreateTile(TileType tileType, bool atRest = false);
  DefaultTileController* GetTemplateForType(TileType tileType) const;  // null: none
  void ResetLevel(GameRestartBehaviour behaviour);
  void ResetLevelBasedOnPool(GameRestartBehaviour behaviour);
  void ContinueConfig();
  void LayOpening(int direction);
  void ChangeTilesColor() { StartRoutine(ChangeMaterialColorRoutine()); }
  Routine ChangeMaterialColorRoutine();

  int currentDirection_ = 0;
  int openingDirection_ = 1;
  int openingSteps_ = 0;                       // opening steps still to lay
  AbstractTileController* lastTile = nullptr;  // tiles live in pools or the scene for the whole game
  DefaultTileController* currentTile = nullptr;
};

}  // namespace tf
