// Tunable values of the tile path: how many tiles start a run, how fast
// the tile colour blends, and the chances of gaps, spikes and gems.
#pragma once

namespace tf {

struct TileManagerSettings {
  int tileDistanceLimitToFill = 6;  // read by no part of the game
  int startTileAmount = 0;
  float changeColorSpeed = 0;       // seconds
  float emptyTileProbability = 0;   // a new tile is a gap or spike when a random value exceeds it
  float pickUpProbability = 0;      // a gem is placed when a random value is below it
  float rubyJewellProbability = 0;  // a gem is a ruby when a random value is at most it
};

}  // namespace tf
