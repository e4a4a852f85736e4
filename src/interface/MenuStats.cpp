/*
 * Compares the figures with what is shown once a frame, after the updates, and touches a text or
 * an object only on a difference.
 */
#include "interface/MenuStats.h"

#include <string>

#include "foundation/BestRun.h"
#include "foundation/GameData.h"

namespace tf {

void MenuStats::Start() {
  gameData = &GameData::GetSerializedInstance();
}

// Texts change only when their figures do.
void MenuStats::LateUpdate() {
  // shownBest_ starts at -1, so a best score of 0 is still written the first time.
  if (bestScore && gameData->maxScore != shownBest_) {
    shownBest_ = gameData->maxScore;
    bestScore->text = std::to_string(shownBest_);
  }
  if (!currentGems) return;
  const std::vector<int>& gems = currentGems();
  // Stops at the shortest of the three lists, so at most two counters are filled.
  for (size_t i = 0; i < gemsText.size() && i < gems.size() && i < shownGems_.size(); ++i) {
    if (gemsText[i] && gems[i] != shownGems_[i]) {
      shownGems_[i] = gems[i];
      gemsText[i]->text = std::to_string(gems[i]);
    }
  }
  if (watchBest && watchBest->activeSelf() != BestRun::Kept()) watchBest->SetActive(BestRun::Kept());
  if (giftBadge && giftWaiting) {
    const bool waiting = giftWaiting();
    if (giftBadge->activeSelf() != waiting) giftBadge->SetActive(waiting);
  }
}

}  // namespace tf
