// A jump always reaches its full length: from anywhere on the tile before a
// gap or a spike tile, facing forward or left, at every speed from the start
// to the top and every frame time up to the window's clamp, the cube lands on
// the tile after the hazard, and lives on. The whole game runs headless; each
// case is played on a short course of real tiles laid away from the path.
#include <gmock/gmock.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Operations.h"
#include "backends/headless/HeadlessBackend.h"
#include "content/Content.h"
#include "content/Templates.h"
#include "content/Tuning.h"
#include "device/VibrationUtils.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/audio/Audio.h"
#include "foundation/GameData.h"
#include "foundation/GameEvents.h"
#include "foundation/MainAssets.h"
#include "foundation/PlayerEvents.h"
#include "foundation/StaticGameController.h"
#include "interface/MenuController.h"
#include "player/PlayerMovement.h"

namespace tf::test {
namespace {

constexpr float TILE = tuning::TILE_SIZE;

struct Case {
  PlayerDirection direction;
  TileType hazard;
  float speed;
  double frameTime;
  float takeOff;  // along the way, from the centre of the tile before the hazard
  PlayerJumpType style;
};

std::string Describe(const Case& c) {
  std::ostringstream s;
  s << (c.direction == PlayerDirection::Left ? "left" : "forward") << ", "
    << (c.hazard == TileType::Spike ? "spike tile" : "gap") << ", speed " << c.speed << ", frame " << c.frameTime
    << " s, take-off at " << c.takeOff << ", style " << static_cast<int>(c.style);
  return s.str();
}

// The whole game at a fixed frame time, started as a player starts it.
class PlayedGame {
 public:
  explicit PlayedGame(double frameTime) : backend_(frameTime), frameTime_(frameTime) {
    Application::SetPlatform(RuntimePlatform::LinuxPlayer);  // the mouse build: a right click jumps
    PlayerPrefs::UseStore(std::make_unique<MemoryPrefs>());
    StaticGameController::ResetForNewProcess();
    GameData::ResetForNewProcess();
    VibrationUtils::ResetForNewProcess();
    Random::ClearQueuedValues();
    Random::InitState(5);
    AudioOutput::Use(std::make_shared<NullAudioOutput>());
    engine_ = std::make_unique<Engine>(&backend_, frameTime);
    InstallContent();
    app::RegisterGameOperations();
    SceneManager::LoadScene(0);
    tileMaterial_ = std::make_shared<Material>("CourseTile");
    templates_ = content::MakeRunTemplates(tileMaterial_);
    PlayerEvents::EndJumpEvent.AddListener([this] { ++landings; });
    PlayerEvents::PlayerDeadEvent.AddListener([this](PlayerDeathType) { ++deaths; });
    Seconds(3.2);  // loading
    Menu().StartGameButton("Menu");
    Frames(1);
    Menu().StartGameButton("HowToPlay");
    Frames(1);
  }

  void Frames(int n) { engine_->RunFrames(n); }
  void Seconds(double s) { Frames(static_cast<int>(s / frameTime_ + 0.999)); }
  PlayerMovement& Player() { return Find<PlayerMovement>("PlayerMovement"); }
  MenuController& Menu() { return Find<MenuController>("MenuController"); }

  // Lays the course of a case around `centre`, the tile before the hazard:
  // two tiles behind it, the hazard, then the landing tile and three more.
  void LayCourse(const Vector3& centre, const Vector3& way, TileType hazard) {
    for (const Handle<GameObject>& g : course_) {
      if (g) Destroy(*g.Get());
    }
    course_.clear();
    for (int step : {-2, -1, 0, 2, 3, 4, 5}) Lay(*templates_.tile, centre + way * (TILE * static_cast<float>(step)));
    if (hazard == TileType::Spike) Lay(*templates_.spikeTile, centre + way * TILE);
  }

  // A right click at the cube's place: the jump takes off from exactly there.
  void JumpFrom(const Vector3& at) {
    Player().transform().position(at);
    engine_->Input().InjectMouseDown(1, {270, 480});
    Frames(1);
  }
  void Tap() {
    engine_->Input().InjectMouseDown(0, {270, 480});
    Frames(1);
  }

  int landings = 0;
  int deaths = 0;

 private:
  template <class T>
  T& Find(const char* className) {
    auto* t = dynamic_cast<T*>(app::Operations::FirstActive(className));
    if (!t) throw std::logic_error(std::string("no active ") + className);
    return *t;
  }
  void Lay(const DefaultTileController& tile, const Vector3& at) {
    GameObject& g = Instantiate(tile.gameObject());
    g.transform().position(at);
    course_.emplace_back(&g);
  }

  HeadlessBackend backend_;
  double frameTime_;
  std::unique_ptr<Engine> engine_;
  std::shared_ptr<Material> tileMaterial_;
  content::RunTemplates templates_{};
  std::vector<Handle<GameObject>> course_;  // a fallen tile without a pool goes by itself
};

// Plays one case; empty when the cube landed on the tile after the hazard
// and lives on, else what went wrong.
std::string Play(PlayedGame& game, const Case& c, int courseIndex) {
  const Vector3 way = c.direction == PlayerDirection::Left ? vec::left : vec::forward;
  // Away from the path, which runs forward and to the left of the origin.
  const Vector3 centre{600.0f + 120.0f * static_cast<float>(courseIndex % 2), 0, 0};
  game.LayCourse(centre, way, c.hazard);
  // Turn on the first tile of the course, far from the hazard.
  game.Player().transform().position(centre - way * (2 * TILE) + Vector3{0, PlayerMovement::RESTING_HEIGHT, 0});
  if (game.Player().playerDirection() != c.direction) {
    game.Tap();
    game.Seconds(tuning::CHANGE_DIR_TIME + 0.05);
  }
  for (const auto& skin : MainAssets::I().skinsData) {
    if (skin->jumpType == c.style) {
      PlayerEvents::EquipItemEvent.Invoke(*skin);
      break;
    }
  }
  GameEvents::UpdateSpeedEvent.Invoke(c.speed - game.Player().currentSpeed());
  const int landings = game.landings;
  const int deaths = game.deaths;
  game.JumpFrom(centre + way * c.takeOff + Vector3{0, PlayerMovement::RESTING_HEIGHT, 0});
  if (game.Player().playerState() != PlayerState::Jumping) return "no take-off";
  for (int i = 0; i < 600 && game.Player().playerState() == PlayerState::Jumping; ++i) game.Frames(1);
  const float landedAt = glm::dot(game.Player().transform().position() - centre, way);
  std::ostringstream what;
  if (game.deaths != deaths) {
    what << "died at " << landedAt;
  } else if (game.landings != landings + 1) {
    what << "no landing";
  } else if (landedAt < 1.5f * TILE - 1e-4f || landedAt > 2.5f * TILE + 1e-4f) {
    what << "landed at " << landedAt << ", off the tile after the hazard";
  } else {
    game.Seconds(0.3);
    if (game.deaths != deaths) what << "died after landing at " << landedAt;
  }
  return what.str();
}

// One frame time per test: the table's other columns in full.
class JumpReach : public ::testing::TestWithParam<double> {};

TEST_P(JumpReach, EveryJumpLandsOnTheTileAfterTheHazard) {
  const double frameTime = GetParam();
  std::vector<std::string> failures;
  int cases = 0;
  auto game = std::make_unique<PlayedGame>(frameTime);
  for (PlayerDirection direction : {PlayerDirection::Forward, PlayerDirection::Left}) {
    for (TileType hazard : {TileType::Empty, TileType::Spike}) {
      // The speed rises by small steps: round values and odd ones.
      for (float speed : {tuning::PLAYER_SPEED, 12.85f, 15.0f, 17.15f, tuning::PLAYER_MAX_SPEED}) {
        // From the back edge of the tile to its front edge.
        for (float takeOff : {-TILE / 2, -TILE / 4, 0.0f, TILE / 4, TILE / 2}) {
          // Every style has its turn in every part of the table.
          const auto style = static_cast<PlayerJumpType>(cases % 4);
          const Case c{direction, hazard, speed, frameTime, takeOff, style};
          const std::string what = Play(*game, c, cases++);
          if (what.empty()) continue;
          failures.push_back(Describe(c) + ": " + what);
          game.reset();  // a fresh run for the next case
          game = std::make_unique<PlayedGame>(frameTime);
        }
      }
    }
  }
  EXPECT_EQ(cases, 100);
  std::string list;
  for (const std::string& f : failures) list += "\n  " + f;
  EXPECT_TRUE(failures.empty()) << failures.size() << " of " << cases << " jumps fell short:" << list;
}

// 60 and 30 frames a second, 20, and the longest frame a window allows.
INSTANTIATE_TEST_SUITE_P(FrameTimes, JumpReach, ::testing::Values(1.0 / 60, 1.0 / 30, 0.05, 0.1));

}  // namespace
}  // namespace tf::test
