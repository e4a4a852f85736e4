// The channels of what the interface shows.
#pragma once

#include <vector>

#include "engine/Event.h"
#include "foundation/GameTypes.h"

namespace tf {

class UpdateScore : public Event<int> {};
class ItemsTextUpdate : public Event<int> {};
// The wallet's own gem-count list (0 diamonds, 1 rubies); listeners only read it.
class JewelsTextUpdate : public Event<const std::vector<int>&> {};
// Carries no score, so a listener that shows the new best has to read it elsewhere.
class NewMaxScoreEvent : public Event<> {};
class LanguageChangeEvent : public Event<Language> {};
class GiftPanelOpenEvent : public Event<> {};
class GiftPanelCloseEvent : public Event<> {};
class GiftCollectedEvent : public Event<> {};

class InterfaceEvents {
 public:
  // Without ::tf:: the name would mean the member being declared, not the channel's type.
  static inline ::tf::UpdateScore UpdateScore;
  static inline ::tf::ItemsTextUpdate ItemsTextUpdate;
  // Hands out a reference: a listener that needs the counts as they were at the raise must copy
  // them.
  static inline ::tf::JewelsTextUpdate JewelsTextUpdate;
  static inline ::tf::NewMaxScoreEvent NewMaxScoreEvent;
  static inline ::tf::LanguageChangeEvent LanguageChangeEvent;
  static inline ::tf::GiftPanelOpenEvent GiftPanelOpenEvent;
  static inline ::tf::GiftPanelCloseEvent GiftPanelCloseEvent;
  static inline ::tf::GiftCollectedEvent GiftCollectedEvent;
};

}  // namespace tf
