// The texts the game's components build in code, each in both languages:
// one row per text, read by its id, so that no language can lack one (the
// labels that the scenes author keep their two texts beside the label in
// content/, and the skins' titles are in their rows). "{0}", "{1}" stand
// for what the component fills in, in the same places in both languages.
#pragma once

#include "foundation/GameTypes.h"

namespace tf {

enum class TextId {
  ContinueQuestion,  // the restart panel's offer to spend a life
  BuySkinQuestion,   // {0}: the skin's title, {1}: its price in diamonds
  BuyLifeQuestion,   // {0}: the life's price in rubies
  Today,             // the gift calendar's label of today
  Day,               // the gift calendar's label of another day, before its number
  TapToPlay,         // the menu's prompt on a touch screen
  TapToRestart,
  ClickToPlay,  // the menu's prompt with a mouse and keys
  ClickToRestart,
  COUNT
};

// The text of `id` in `language`; "" for a value outside either enumeration.
const char* GameText(TextId id, Language language);

}  // namespace tf
