#include "content/Skins.h"

namespace tf::content {

std::vector<std::shared_ptr<SkinData>> MakeSkins() {
  // Store order: plain cube, chicken, dirt block, rubiks cube, slime,
  // pumpkin (the daily gift), magic cube.
  const SkinData skins[] = {
      {0, PlayerJumpType::Regular, Sound::Empty},       {1, PlayerJumpType::Regular, Sound::SkinChicken},
      {2, PlayerJumpType::Spinning, Sound::SkinDirt},   {3, PlayerJumpType::SideSpinning, Sound::SkinRubiks},
      {4, PlayerJumpType::Regular, Sound::SkinSlime},   {5, PlayerJumpType::Spinning, Sound::SkinPumpkin},
      {6, PlayerJumpType::TextureChange, Sound::Empty},
  };
  std::vector<std::shared_ptr<SkinData>> list;
  for (const SkinData& s : skins) list.push_back(std::make_shared<SkinData>(s));
  return list;
}

std::string DefaultItemsData(int itemCount) {
  std::string text;
  for (int i = 0; i < itemCount; ++i) text += std::to_string(i) + "-" + (i == 0 ? "1" : "0") + "|";
  return text;
}

}  // namespace tf::content
