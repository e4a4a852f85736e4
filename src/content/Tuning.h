// Every tunable value of the run in one place. Chosen so that a jump clears
// every gap and spike tile at every speed up to the maximum, and the path
// stays readable at top speed:
// - tiles are 6 units apart; a gap or spike tile leaves 6 units to cross;
//   a jump covers 12 units whatever the speed, so a take-off anywhere on
//   the tile before the hazard lands on the tile after it;
// - the jump rises 3 units, well above the spikes over their whole span;
// - a tile starts to fall 0.8 s after the cube first touches it, longer
//   than the cube needs to cross it at the starting speed;
// - tiles placed again fall by themselves only after 600 s: every tile on
//   the way is touched (and falls) as the cube passes, and the path ahead
//   keeps its length of 14 steps, which the cube reaches within seconds.
#pragma once

#include <cstdint>

namespace tf::tuning {

inline constexpr float TILE_SIZE = 6;
inline constexpr float TILE_THICKNESS = 1;

// Player
inline constexpr float PLAYER_SPEED = 10;
inline constexpr float PLAYER_MAX_SPEED = 20;
inline constexpr float JUMP_DISTANCE = 12;
inline constexpr float JUMP_HEIGHT = 3;
inline constexpr float FALL_AMOUNT = 14;
inline constexpr float CHANGE_DIR_TIME = 0.12f;
inline constexpr float DISTANCE_TO_SWIPE = 60;           // pixels
inline constexpr float HORIZONTAL_LIMIT_DISTANCE = 150;  // pixels
inline constexpr float SKIN_SOUND_CHANCE = 0.75f;
inline constexpr float CHECK_GROUND_INTERVAL = 0.1f;
inline constexpr std::int64_t LANDING_VIBRATION_MS = 35;
inline constexpr float LANDING_SHAKE_TIME = 0.12f;
inline constexpr float LANDING_SHAKE_MAGNITUDE = 0.12f;
inline constexpr float CUBE_SIZE = 1.2f;

// Run
inline constexpr float TIMER_TO_SCORE = 0.5f;
inline constexpr float TIMER_TO_CHANGE_BG = 10;
inline constexpr float SPEED_TO_ADD = 0.05f;

// Tiles and path
inline constexpr int START_TILE_AMOUNT = 14;
// Copies each pool holds before a run: an hour of bot play at top speed
// reaches 24 tiles, 10 spike tiles, 10 gem bursts, 7 score pop-ups and 5
// sound objects at once; the rest is room to spare.
inline constexpr int WARM_TILES = 32;
inline constexpr int WARM_SPIKE_TILES = 16;
inline constexpr int WARM_GEM_BURSTS = 16;
inline constexpr int WARM_SCORE_POPUPS = 12;
inline constexpr int WARM_SOUND_OBJECTS = 8;
inline constexpr float CHANGE_COLOR_SPEED = 0.6f;
inline constexpr float EMPTY_TILE_PROBABILITY = 0.72f;
inline constexpr float PICK_UP_PROBABILITY = 0.3f;
inline constexpr float RUBY_JEWELL_PROBABILITY = 0.2f;
inline constexpr int TILE_FALL_SPEED = 12;
inline constexpr float TILE_FALL_TIME = 2;
inline constexpr float TILE_FALL_DELAY = 0.8f;
inline constexpr float TIME_TO_AUTO_FALL = 600;

// Gems
inline constexpr float GEM_ROTATION = 3;  // degrees per frame
inline constexpr float GEM_EXPLOSION_DELAY = 0.05f;
inline constexpr float GEM_SHAKE_TIME = 0.08f;
inline constexpr float GEM_SHAKE_MAGNITUDE = 0.08f;
inline constexpr std::int64_t GEM_VIBRATION_MS = 25;
inline constexpr float GEM_HEIGHT = 2.1f;

// Appearance
inline constexpr float LANDING_PARTICLE_TIME = 1;
inline constexpr float SHADOW_FADE_TIME = 0.15f;

}  // namespace tf::tuning
