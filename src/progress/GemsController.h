// The gem wallet: applies every gem and life change from the store channels
// to the shared progress record and announces the counts. A plain object,
// kept alive by its listeners.
#pragma once

#include <memory>
#include <vector>

#include "foundation/EventData.h"
#include "foundation/GameData.h"

namespace tf {

class GemsController : public std::enable_shared_from_this<GemsController> {
 public:
  static constexpr int GEMS_AMOUNT = 2;
  // Builds the wallet and subscribes it; the channels keep it alive.
  static void Create();
  static const std::vector<int>& CurrentGemsList() { return currentGemsList; }
  static void ResetForNewProcess() { currentGemsList.clear(); }

 private:
  GemsController();
  void Subscribe();
  void UpdateGems(const UpdateGemsData& data);
  void LifeItemChange(int delta);
  void PopulateCurrentGems();
  void Announce();

  GameData& gameData;
  static inline std::vector<int> currentGemsList;
};

}  // namespace tf
