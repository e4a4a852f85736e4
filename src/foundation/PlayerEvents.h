// The channels of the player's cube.
#pragma once

#include "engine/Event.h"
#include "foundation/GameTypes.h"
#include "foundation/SkinData.h"

namespace tf {

class TapEvent : public Event<> {};
class JumpEvent : public Event<int> {};
class EndJumpEvent : public Event<> {};
// The skin comes by reference, so a listener that needs it after the call should copy the record.
class EquipItemEvent : public Event<const SkinData&> {};
class PlayerDeadEvent : public Event<PlayerDeathType> {};

class PlayerEvents {
 public:
  // The ::tf:: picks the type, which the member of the same name hides in this class.
  static inline ::tf::TapEvent TapEvent;
  static inline ::tf::JumpEvent JumpEvent;
  static inline ::tf::EndJumpEvent EndJumpEvent;
  static inline ::tf::EquipItemEvent EquipItemEvent;
  static inline ::tf::PlayerDeadEvent PlayerDeadEvent;
};

}  // namespace tf
