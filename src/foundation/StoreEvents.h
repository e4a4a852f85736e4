// The channels of gems, lives and skins.
#pragma once

#include "engine/Event.h"
#include "foundation/EventData.h"

namespace tf {

class LifeItemEvent : public Event<int> {};
class UpdateGemsEvent : public Event<UpdateGemsData> {};
class ItemChangedEvent : public Event<int> {};
class SkinUnlockEvent : public Event<int> {};

class StoreEvents {
 public:
  // The member has its type's name and hides it inside the class, hence the leading ::. inline
  // makes one channel for the whole program without a definition elsewhere.
  static inline ::tf::LifeItemEvent LifeItemEvent;
  static inline ::tf::UpdateGemsEvent UpdateGemsEvent;
  static inline ::tf::ItemChangedEvent ItemChangedEvent;
  static inline ::tf::SkinUnlockEvent SkinUnlockEvent;
};

}  // namespace tf
