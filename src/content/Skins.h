// The skins in store-item order, and the store's default item states.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/SkinData.h"

namespace tf::content {

// Store item of the daily gift's skin (the pumpkin).
inline constexpr int PUMPKIN_INDEX = 5;

std::vector<std::shared_ptr<SkinData>> MakeSkins();
// Every item for sale but the plain cube, which every player owns.
std::string DefaultItemsData(int itemCount);

}  // namespace tf::content
