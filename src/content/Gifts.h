// The daily gift calendar's authored list: seven days, the last the
// pumpkin skin, and the default status map (every slot available).
#pragma once

#include <memory>
#include <vector>

#include "foundation/GiftData.h"

namespace tf::content {

inline std::vector<GiftData> DailyGifts() {
  auto gem = [](int day, int amount, GiftType type) {
    const bool ruby = type == GiftType::Ruby;
    return GiftData{amount, day, type, std::make_shared<Sprite>(Sprite{ruby ? "ruby" : "diamond", {64, 80}})};
  };
  // Against prices of 60 to 300 diamonds: a week of gifts buys a skin.
  return {
      gem(1, 10, GiftType::Diamond),
      gem(2, 3, GiftType::Ruby),
      gem(3, 20, GiftType::Diamond),
      gem(4, 5, GiftType::Ruby),
      gem(5, 35, GiftType::Diamond),
      gem(6, 8, GiftType::Ruby),
      GiftData{1, 7, GiftType::Skin, std::make_shared<Sprite>(Sprite{"gift_skin", {90, 90}, {1, 0.55f, 0.08f, 1}})}};
}

inline constexpr const char* DEFAULT_GIFTS_MAP = "0-0|1-0|2-0|3-0|4-0|5-0|6-0|";

}  // namespace tf::content
