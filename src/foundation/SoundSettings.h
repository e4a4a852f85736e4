// Volumes (0 silent, 1 full) that callers pass to the sound manager, one
// per sound or music; read at the moment of each call.
#pragma once

namespace tf {

struct SoundSettings {
  float playerJump = 1;
  float playerLand = 1;
  float playerTurn = 1;
  float playerDie = 1;
  float pickRuby = 1;
  float pickDiamond = 1;
  float buttonPushIn = 1;
  float buttonPushOut = 1;
  float newHighScore = 1;
  float useItem = 1;
  float buyItem = 1;
  float storeChange = 1;
  float customSkin = 1;
  float gameMusic = 1;
  float hardcoreMusic = 1;
  float jewelsParticles = 1;
  float starsParticles = 1;
};

}  // namespace tf
