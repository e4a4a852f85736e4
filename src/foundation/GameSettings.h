// The running game's switches, language and platform: authored starting
// values, then written at run time (platform by the game controller,
// switches and language by the settings panels). Never written back to
// storage; the switches persist as their own preference keys.
#pragma once

#include "foundation/GameTypes.h"

namespace tf {

struct GameSettings {
  bool shouldVibrate = true;
  bool shouldPlaySfx = true;
  bool shouldPlayMusic = true;
  Language language = Language::EN;
  CurrentPlatform currentPlatform = CurrentPlatform::Android;
};

}  // namespace tf
