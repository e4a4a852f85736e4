// The registry of the game's main authored assets (resource "AssetsInfo"):
// settings records, skins, the store's default item states, gem and gift
// sprites and the magic cube's materials. Reached through I(), loaded once.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Component.h"
#include "foundation/GameSettings.h"
#include "foundation/GameTypes.h"
#include "foundation/SkinData.h"
#include "foundation/SoundSettings.h"

namespace tf {

struct ImageData {
  ImageData(std::shared_ptr<Sprite> s, JewelType t) : sprite(std::move(s)), jewelType(t) {}
  std::shared_ptr<Sprite> sprite;
  JewelType jewelType;
};

struct PrizeData {
  PrizeData(std::shared_ptr<Sprite> s, GiftType t) : sprite(std::move(s)), giftType(t) {}
  std::shared_ptr<Sprite> sprite;
  GiftType giftType;
};

class MainAssets : public Component {
 public:
  static constexpr const char* RESOURCE_NAME = "AssetsInfo";
  const char* ClassName() const override { return "MainAssets"; }

  MainAssets(std::vector<ImageData> jewelImages, std::vector<PrizeData> giftImages)
      : jewelImageList(std::move(jewelImages)), giftImageList(std::move(giftImages)) {}

  // The loaded registry; throws std::logic_error when the resource is missing.
  static MainAssets& I();

  std::string itemsData;
  std::vector<std::shared_ptr<SkinData>> skinsData;
  std::shared_ptr<SoundSettings> soundSettings;
  std::shared_ptr<GameSettings> gameSettings;
  std::vector<std::shared_ptr<Material>> magicCubeTextures;

  // First entry of that kind; std::logic_error when there is none.
  const std::shared_ptr<Sprite>& GetSpriteForImage(JewelType type) const;
  const std::shared_ptr<Sprite>& GetSpriteForImage(GiftType type) const;

 private:
  std::vector<ImageData> jewelImageList;
  std::vector<PrizeData> giftImageList;
};

}  // namespace tf
