// Enumerations shared across the game, numbered from 0.
#pragma once

namespace tf {

enum class GameRestartBehaviour { Reset = 0, Continue = 1 };
enum class GiftType { Diamond = 0, Ruby = 1, Skin = 2 };
enum class InterfaceParticleType { Diamonds = 0, Stars = 1, Ruby = 2 };
enum class JewelType { Diamond = 0, Ruby = 1, Day = 2 };
enum class PlayerDeathType { Fall = 0, Spike = 1 };
enum class PlayerDirection { Forward = 0, Left = 1 };
enum class PlayerJumpType { Regular = 0, Spinning = 1, SideSpinning = 2, TextureChange = 3 };
enum class PlayerState { Waiting = 0, Alive = 1, Jumping = 2, Dead = 3 };
enum class SocialMedia { Instagram = 0, Twitter = 1 };
enum class TileType { Filled = 0, Empty = 1, Spike = 2 };
enum class Language { EN = 0, PT = 1 };
// The control scheme and screen the game plays on: Android is the phone's
// (touches and swipes, a notched screen); MouseAndKeys is every other
// platform's, the browser and the desktop alike (no notch). It is named for
// its input, not a platform: the browser is one of the places it serves, and
// the automation's "platform WebGL" keeps its old word for it.
enum class CurrentPlatform { Android = 0, MouseAndKeys = 1 };

// The sound manager's sounds and music (InGameSoundManager::Sound and
// ::Music); declared here because the authored skin records name them.
enum class Sound {
  Empty = 0,
  PlayerJump = 1,
  PlayerLand = 2,
  PlayerTurn = 3,
  PlayerDie = 4,
  PickRuby = 5,
  PickDiamond = 6,
  ButtonPushIn = 7,
  ButtonPushOut = 8,
  NewHighScore = 9,
  UseItem = 10,
  BuyItem = 11,
  StoreChange = 12,
  SkinChicken = 13,
  SkinDirt = 14,
  SkinPumpkin = 15,
  SkinRubiks = 16,
  SkinSlime = 17,
  StarsParticles = 18,
  JewelsParticles = 19,
};
enum class Music { Game = 0, Hardcore = 1, Menu = 2 };

const char* ToString(PlayerState s);
const char* ToString(PlayerDirection d);
const char* ToString(Language l);

}  // namespace tf
