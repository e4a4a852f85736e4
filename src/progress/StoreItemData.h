// One store item (or the life offer): price, titles in both languages,
// picture, currency or kind, and the sound it is put on with.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/Assets.h"
#include "foundation/GameTypes.h"

namespace tf {

struct StoreItemData {
  int price = 0;
  std::array<std::string, 2> title;  // by Language
  std::shared_ptr<Sprite> sprite;
  JewelType type = JewelType::Diamond;  // Diamond: for diamonds; Day: the daily gift's; Ruby: the life offer
  Sound sound = Sound::Empty;
  const std::string& GetName(Language language) const { return title.at(static_cast<size_t>(language)); }
};

}  // namespace tf
