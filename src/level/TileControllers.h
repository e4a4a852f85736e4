// The tiles of the path. Path tiles are pooled: placed by the generator they
// fly into place, may carry a gem, fall once the cube has passed, announce
// the fall so the path grows, and go back to their pool. The start tile is
// placed by hand and put back on a new run.
#pragma once

#include <array>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/render/Renderers.h"
#include "foundation/GameTypes.h"
#include "foundation/ITile.h"
#include "foundation/PooledObject.h"

namespace tf {

class AbstractTileController : public PooledObject, public ITile {
 public:
  const char* ClassName() const override { return "AbstractTileController"; }
  int fallSpeed = 12;     // units per second
  float fallTime = 1.5f;  // seconds
  float fallDelay = 0.15f;
  TileType tileType = TileType::Filled;
  const std::array<Vector3, 2> anchors{Vector3{-6, 0, 0}, Vector3{0, 0, 6}};

  TileType GetTileType() const { return tileType; }

 protected:
  // One frame of a fall: false once `fallTime` has passed (t counts it).
  bool SinkOneFrame(float& t);
};

class DefaultTileController : public AbstractTileController {
 public:
  // Room for what its first use in a run finds or adds (its colliders, its
  // death listener) is made here, as the pool fills, so a run allocates none.
  DefaultTileController();
  const char* ClassName() const override { return "DefaultTileController"; }
  static constexpr float MOVE_TIME = 0.5f;

  float timeToAutoFall = 2;
  std::vector<Handle<GameObject>> jewels;  // 0 diamond, 1 ruby
  std::vector<Handle<TrailRenderer>> trails;

  void Start() override;
  // Flies in from a random point near `position` and rests there.
  void InitializeTile(const Vector3& position);
  // Rests at `position` at once: the ground a run starts on.
  void InitializeTileAtRest(const Vector3& position);
  void SetPickUp(int gemIndex);
  void StartFall() override;
  Vector3 GetAnchorForIndex(int index) const override;

  bool isFalling() const { return isFalling_; }
  bool isFirstInstance() const { return isFirstInstance_; }
  bool isResting() const { return isResting_; }
  Vector3 targetPos() const { return targetPos_; }

 protected:
  void OnTakenBackByReset() override;

 private:
  void StartCheckDistance();
  Routine InitialMovement();
  void Rest();
  Routine FallDown();
  void SetTrails(bool emitting);
  // A tile flying into place is not there yet: the cube neither stands on
  // it nor meets its gems or spikes.
  void SetCollidersOn(bool on);
  bool CarriesSpikes();

  bool isFalling_ = false;
  bool isFirstInstance_ = false;
  bool isResting_ = false;
  Vector3 targetPos_{0, 0, 0};
  std::vector<Collider*> colliders_;  // its own and its children's, found once
  int carriesSpikes_ = -1;            // unknown until the first fall
};

class FirstTileController : public AbstractTileController {
 public:
  const char* ClassName() const override { return "FirstTileController"; }
  void Start() override;
  void StartFall() override;
  Vector3 GetAnchorForIndex(int index) const override;
  bool isFalling() const { return isFalling_; }

 private:
  void ResetTile(GameRestartBehaviour behaviour);
  Routine FallDown();
  bool isFalling_ = false;
  Vector3 startPos{0, 0, 0};
};

}  // namespace tf
