// The menu's figures: the best score and the gem counts as the saved
// progress and the wallet hold them, a badge on the daily gift's button
// while a gift waits to be collected, and the way to watch the best run
// while one is kept.
#pragma once

#include <array>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Function.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"

namespace tf {

class GameData;

class MenuStats : public Behaviour {
 public:
  const char* ClassName() const override { return "MenuStats"; }
  Handle<Text> bestScore;
  std::vector<Handle<Text>> gemsText;  // by JewelType: diamonds, rubies
  // Shown while `giftWaiting` says today's gift is there to collect.
  Handle<GameObject> giftBadge;
  Function<bool()> giftWaiting;
  // Shown while the host keeps a best run to watch.
  Handle<GameObject> watchBest;
  // The wallet's counts (by JewelType), as the store's wallet holds them.
  Function<const std::vector<int>&()> currentGems;

  void Start() override;
  void LateUpdate() override;

 private:
  GameData* gameData = nullptr;
  int shownBest_ = -1;
  std::array<int, 2> shownGems_{-1, -1};
};

}  // namespace tf
