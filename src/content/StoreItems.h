// The store's items, one for each skin row, and the life offer.
#pragma once

#include <memory>
#include <vector>

#include "content/Skins.h"
#include "progress/StoreItemData.h"

namespace tf::content {

// Keeps the row order, so an item's index here equals the number MakeSkins gives the same skin.
// Each call builds new items with their own sprites.
inline std::vector<StoreItemData> StoreItems() {
  std::vector<StoreItemData> items;
  for (const SkinDef& row : SkinDefs()) {
    items.push_back(StoreItemData{row.price,
                                  {row.title[0], row.title[1]},
                                  std::make_shared<Sprite>(Sprite{row.picture, {360, 360}, row.tint}),
                                  row.currency,
                                  row.sound});
  }
  return items;
}

// Kept apart from StoreItems, since an extra entry there would break the match between item and
// skin indices. The price of 15 is in rubies.
inline StoreItemData LifeOffer() {
  return StoreItemData{15,
                       {"ONE LIFE", "UMA VIDA"},
                       std::make_shared<Sprite>(Sprite{"life", {120, 120}, {0.92f, 0.3f, 0.42f, 1}}),
                       JewelType::Ruby,
                       Sound::Empty};
}

}  // namespace tf::content
