// One day of the daily gift calendar.
#pragma once

#include <memory>

#include "engine/Assets.h"
#include "foundation/GameTypes.h"

namespace tf {

struct GiftData {
  int amount = 0;  // gems given (and shown)
  int day = 1;     // day of the streak, from 1
  GiftType type = GiftType::Diamond;
  std::shared_ptr<Sprite> sprite;
};

}  // namespace tf
