// The texts the game's components build in code and the texts the page
// around the game shows, each in both languages: one row per text, read by
// its id, so that no language can lack one (the labels that the scenes
// author keep their two texts beside the label in content/, and the skins'
// titles are in their rows). "{0}", "{1}" stand for what is filled in, in the
// same places in both languages. The page knows its rows by their keys: the
// build hands it those rows, and the backends, which cannot see the game's
// language, name a notice by its key for the page to show in the player's.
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
  // The page's: its notice line, its offer under the game and its signs.
  GameStopped,             // the game ended on an error
  ReplayNotOfThisGame,     // a replay's link or file that holds no recording of this game
  ReplayOfAnotherVersion,  // a recording another version of the game made
  ReplayDamaged,           // a recording damaged or cut short
  NoWebGl,                 // the browser offers no WebGL 2 context
  RendererFailed,
  StorageRefused,  // the browser's storage refuses the progress
  GraphicsLost,    // the WebGL context was lost
  GraphicsNotRestored,
  FontMissing,  // {0}: what went wrong
  ShareRun,     // the offer after a run, {0}: its score
  PlayPath,     // the offer after a replay, {0}: its score
  ScoreToBeat,  // {0}: the score of the replay whose path is played
  TurnPhone,    // the sign over the game on a phone on its side
  COUNT
};

// The text of `id` in `language`; "" for a value outside either enumeration.
const char* GameText(TextId id, Language language);
// The key the row is known by outside the game's code (the page, the
// backends); "" for a value outside the enumeration.
const char* TextKey(TextId id);
// Whether the page shows the row (the build hands it only those).
bool PageText(TextId id);

}  // namespace tf
