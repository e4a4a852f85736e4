// Payload records of the event channels (plain values, copied when raised).
#pragma once

#include <cstdint>

#include "foundation/GameTypes.h"

namespace tf {

// Gems just picked up: how many and of which kind.
struct AddScoreData {
  AddScoreData(JewelType type, std::int32_t gemAmount) : GemAmount(gemAmount), Type(type) {}
  const std::int32_t GemAmount;
  const JewelType Type;
};

// A signed change of one gem count; gemIndex 0 = diamonds, 1 = rubies.
struct UpdateGemsData {
  UpdateGemsData(std::int32_t delta, std::int32_t index) : gemDelta(delta), gemIndex(index) {}
  const std::int32_t gemDelta;
  const std::int32_t gemIndex;
};

}  // namespace tf
