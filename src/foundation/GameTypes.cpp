#include "foundation/GameTypes.h"

#include <stdexcept>

namespace tf {

const char* ToString(PlayerState s) {
  switch (s) {
    case PlayerState::Waiting: return "Waiting";
    case PlayerState::Alive: return "Alive";
    case PlayerState::Jumping: return "Jumping";
    case PlayerState::Dead: return "Dead";
  }
  throw std::out_of_range("PlayerState");
}

const char* ToString(PlayerDirection d) {
  switch (d) {
    case PlayerDirection::Forward: return "Forward";
    case PlayerDirection::Left: return "Left";
  }
  throw std::out_of_range("PlayerDirection");
}

const char* ToString(Language l) {
  switch (l) {
    case Language::EN: return "EN";
    case Language::PT: return "PT";
  }
  throw std::out_of_range("Language");
}

}  // namespace tf
