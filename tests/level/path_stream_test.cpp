// What a seed lays ahead, whoever plays it: sessions with the same seed and
// very different players (starting late, turning early or late, jumping all
// the way, pausing, dying, continuing, restarting) lay the same steps, in
// the same order, as the bot's one long run; a restart's new run lays the
// path of its number in the session. A replay's "Play this path" hands
// another player the seed and that number, and counts on it.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "foundation/GameEvents.h"
#include "level/TileManager.h"
#include "support/GameTest.h"
#include "support/LaidTiles.h"

namespace tf::test {
namespace {

const PrefMap kLives{{"GameDataInitialized", 1},
                     {"GameData", std::string(R"({"skinIndex":0,"maxScore":0,"lifeAmount":5,"jewelsAmount":[0,0]})")}};

// One step as a player reads it: a gap or a spike tile before the next
// ground (the direction then goes on), or plain ground in a direction; and
// the gem on that ground.
struct Step {
  char what;  // 'F' forward, 'L' left, 'G' a gap, 'S' a spike tile
  int gem;    // -1 none, 0 a diamond, 1 a ruby
  bool operator==(const Step&) const = default;
};
std::string Text(const std::vector<Step>& steps) {
  std::string s;
  for (const Step& st : steps) s += std::string(1, st.what) + (st.gem < 0 ? "" : st.gem == 0 ? "d" : "r") + " ";
  return s;
}

struct Seen {
  Vector3 at;
  bool spikes;
  int gem;
};

// A game of seed 11 (every GameTest's) that keeps what its paths laid.
class SamePath : public GameTest {
 public:
  using GameTest::autoplay;
  using GameTest::Player;
  using GameTest::RestartPanel;
  using GameTest::StartRun;
  using GameTest::Swipe;
  using GameTest::Tap;

  SamePath() : GameTest(kLives) {
    // Each new path (a restart or a continue) starts a list of its own.
    GameEvents::RestartGameEvent.AddListener([this](GameRestartBehaviour b) { paths_.push_back({b, {}}); });
  }

  // Frames, looking after each at every tile in the path for the first time.
  void Play(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
      Frames(1);
      Look();
    }
  }
  void PlayUntilDead(double atMost = 30) {
    for (int i = 0; i < atMost * 60 && Player().playerState() != PlayerState::Dead; ++i) Play(1.0 / 60);
    ASSERT_EQ(Player().playerState(), PlayerState::Dead);
    Play(1.2);  // the restart panel comes up
  }

  // Every step laid, in order, without the plain opening tiles that every
  // path begins with; and in `expected`, beside each, the step the
  // reference of its run has there. A restart begins the next run's path,
  // from that path's own beginning; a continue goes on with the run's path.
  std::vector<Step> Laid(const std::vector<std::vector<Step>>& references = {},
                         std::vector<Step>* expected = nullptr) const {
    std::vector<Step> all;
    size_t run = 0;    // the path's run, from 0
    size_t drawn = 0;  // steps of the run's reference drawn so far
    for (const auto& [behaviour, tiles] : paths_) {
      const bool continued = behaviour == GameRestartBehaviour::Continue;
      const int opening = continued ? TileManager::CONTINUE_TILE_AMOUNT : TileManager::OPENING_STEP_AMOUNT;
      if (!continued && &tiles != &paths_.front().second) {
        ++run;
        drawn = 0;
      }
      int previous = opening;
      Vector3 at = continued ? Vector3(-6.0f * opening, 0, 0) : Vector3(0, 0, 6.0f * opening);
      for (const auto& [key, tile] : tiles) {
        if (key <= opening || tile.spikes) continue;
        Step s{'F', tile.gem};
        if (key == previous + 2) {
          s.what = tiles.count(key - 1) && tiles.at(key - 1).spikes ? 'S' : 'G';
        } else if (key == previous + 1) {
          s.what = tile.at.x < at.x ? 'L' : 'F';
        } else {
          ADD_FAILURE() << "a step of " << key - previous << " tiles at " << key;
        }
        previous = key;
        at = tile.at;
        all.push_back(s);
        if (expected) {
          const bool known = run < references.size() && drawn < references[run].size();
          expected->push_back(known ? references[run][drawn] : Step{'?', -1});
        }
        ++drawn;
      }
    }
    return all;
  }
  int NewPaths() const { return static_cast<int>(paths_.size()) - 1; }
  void TestBody() override {}

 private:
  void Look() {
    ForEachLaidTile([this](const LaidTile& t) {
      auto& tiles = paths_.back().second;
      const int key = static_cast<int>(t.step);
      if (!tiles.count(key)) tiles[key] = {t.at, t.spikes, t.gem};
    });
  }

  std::vector<std::pair<GameRestartBehaviour, std::map<int, Seen>>> paths_{{GameRestartBehaviour::Reset, {}}};
};

struct Someone {
  const char* name;
  std::function<void(SamePath&)> play;
};

void Tap(SamePath& g) {
  g.Tap();
}

// The bot's one long run in a game whose first path is that of run `run`.
std::vector<Step> BotsPath(long run) {
  SamePath bot;
  PathRandom::StartAt(run);
  bot.autoplay = true;
  bot.Play(120);
  EXPECT_EQ(bot.NewPaths(), 0);
  return bot.Laid();
}

TEST(PathOfASeed, IsTheSameWhateverThePlayerDoes) {
  // Each run's path as the bot's one long run meets it (nobody here
  // restarts more than once).
  const std::vector<std::vector<Step>> references = {BotsPath(1), BotsPath(2)};
  for (const auto& reference : references) ASSERT_GT(reference.size(), 200u);
  EXPECT_NE(Text({references[0].begin(), references[0].begin() + 40}),
            Text({references[1].begin(), references[1].begin() + 40}));

  const std::vector<Someone> players = {
      {"starts late, pauses twice, lets the bot play",
       [](SamePath& g) {
         g.Play(9);
         g.autoplay = true;
         g.Play(12);
         for (int i = 0; i < 2; ++i) {
           Application::NotifyPause(true);
           g.Play(1.5);
           Application::NotifyPause(false);
           g.Play(6);
         }
       }},
      {"turns at once, continues, turns at once again, restarts, jumps",
       [](SamePath& g) {
         g.StartRun();
         Tap(g);
         g.PlayUntilDead();
         g.RestartPanel().ContinueQuestion();
         g.RestartPanel().Spend();
         g.Play(1);
         Tap(g);
         g.Play(0.2);
         Tap(g);
         g.PlayUntilDead();
         g.RestartPanel().RestartGame();
         g.Play(1);
         Tap(g);
         for (int i = 0; i < 40; ++i) {
           g.Swipe();
           g.Play(0.3);
         }
       }},
      {"jumps all the way, then the bot plays on from a continue",
       [](SamePath& g) {
         g.StartRun();
         for (int i = 0; i < 60 && g.Player().playerState() != PlayerState::Dead; ++i) {
           g.Swipe();
           g.Play(0.25);
         }
         g.PlayUntilDead();
         g.RestartPanel().ContinueQuestion();
         g.RestartPanel().Spend();
         g.Play(0.5);
         g.autoplay = true;
         g.Play(20);
       }},
      {"the bot plays, then the player turns too late",
       [](SamePath& g) {
         g.autoplay = true;
         g.Play(25);
         g.autoplay = false;
         g.PlayUntilDead();
         g.RestartPanel().RestartGame();
         g.Play(0.5);
         g.autoplay = true;
         g.Play(15);
       }},
  };
  for (const Someone& p : players) {
    SamePath game;  // the same seed, a new game
    p.play(game);
    std::vector<Step> expected;
    const std::vector<Step> laid = game.Laid(references, &expected);
    EXPECT_GE(laid.size(), 30u) << p.name;
    EXPECT_EQ(Text(laid), Text(expected)) << p.name;
  }
}

}  // namespace
}  // namespace tf::test
