// The store's items, in the order of the skins, and the life offer.
#pragma once

#include <memory>
#include <vector>

#include "progress/StoreItemData.h"

namespace tf::content {

inline std::vector<StoreItemData> StoreItems() {
  auto item = [](int price, const char* en, const char* pt, JewelType type, Sound sound, const char* sprite,
                 Color tint) {
    return StoreItemData{price, {en, pt}, std::make_shared<Sprite>(Sprite{sprite, {360, 360}, tint}), type, sound};
  };
  // Prices against the gems a run brings: about 0.6 diamonds a second.
  return {
      item(0, "CUBE", "CUBO", JewelType::Diamond, Sound::Empty, "item_cube", {0.97f, 0.97f, 1, 1}),
      item(60, "CHICKEN", "GALINHA", JewelType::Diamond, Sound::SkinChicken, "item_chicken", {1, 0.95f, 0.85f, 1}),
      item(90, "DIRT BLOCK", "BLOCO DE TERRA", JewelType::Diamond, Sound::SkinDirt, "item_dirt",
           {0.55f, 0.38f, 0.22f, 1}),
      item(140, "PUZZLE CUBE", "CUBO MÁGICO", JewelType::Diamond, Sound::SkinRubiks, "item_rubiks",
           {0.2f, 0.45f, 0.95f, 1}),
      item(180, "SLIME", "GOSMA", JewelType::Diamond, Sound::SkinSlime, "item_slime", {0.42f, 0.86f, 0.36f, 1}),
      item(0, "PUMPKIN", "ABÓBORA", JewelType::Day, Sound::SkinPumpkin, "item_pumpkin", {1, 0.55f, 0.08f, 1}),
      item(300, "MAGIC CUBE", "CUBO ENCANTADO", JewelType::Diamond, Sound::Empty, "item_magic",
           {0.62f, 0.4f, 0.95f, 1}),
  };
}

inline StoreItemData LifeOffer() {
  return StoreItemData{15,
                       {"ONE LIFE", "UMA VIDA"},
                       std::make_shared<Sprite>(Sprite{"life", {120, 120}, {0.92f, 0.3f, 0.42f, 1}}),
                       JewelType::Ruby,
                       Sound::Empty};
}

}  // namespace tf::content
