// One skin: its number (selects the model, sent with every jump), its jump
// style and its own landing sound (Empty for none).
#pragma once

#include "foundation/GameTypes.h"

namespace tf {

struct SkinData {
  int index = 0;
  PlayerJumpType jumpType = PlayerJumpType::Regular;
  Sound sound = Sound::Empty;
};

}  // namespace tf
