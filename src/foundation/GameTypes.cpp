/*
 * Gives player states, directions and languages as constant text, so the caller frees nothing.
 */
#include "foundation/GameTypes.h"

#include "engine/Check.h"

namespace tf {

const char* ToString(PlayerState s) {
  // There is no default label, so a compiler can warn of an enumerator without a case; a value
  // such as 4 falls through to the check below.
  switch (s) {
    case PlayerState::Waiting: return "Waiting";
    case PlayerState::Alive: return "Alive";
    case PlayerState::Jumping: return "Jumping";
    case PlayerState::Dead: return "Dead";
  }
  TF_CHECK(false, "an unknown player state", return "?");
}

const char* ToString(PlayerDirection d) {
  switch (d) {
    case PlayerDirection::Forward: return "Forward";
    case PlayerDirection::Left: return "Left";
  }
  TF_CHECK(false, "an unknown direction", return "?");
}

const char* ToString(Language l) {
  switch (l) {
    case Language::EN: return "EN";
    case Language::PT: return "PT";
  }
  TF_CHECK(false, "an unknown language", return "?");
}

}  // namespace tf
