// Restarts and pools: what a restart takes back is handed out again, once
// at a time, and a path tile taken back mid-life comes out as good as new.
#include <gmock/gmock.h>

#include <set>

#include "engine/Resources.h"
#include "foundation/GameEvents.h"
#include "foundation/ObjectPool.h"
#include "level/TileControllers.h"
#include "support/EngineTest.h"

namespace tf::test {
namespace {

class PoolReuse : public EngineTest {
 protected:
  PooledObject& Template(const std::string& name) {
    return *CreateTemplate(name, [](GameObject& root) {
              root.AddComponent<PooledObject>();
            }).GetComponent<PooledObject>();
  }
  // A path tile with its two gems (off, as authored) and a trail.
  DefaultTileController& TileTemplate() {
    return *CreateTemplate("Tile", [](GameObject& root) {
              auto& tile = root.AddComponent<DefaultTileController>();
              for (const char* gem : {"Diamond", "Ruby"}) {
                GameObject& g = root.AddChild(gem);
                g.SetActive(false);
                tile.jewels.emplace_back(&g);
              }
              tile.trails.emplace_back(&root.AddComponent<TrailRenderer>());
            }).GetComponent<DefaultTileController>();
  }
  void Restart() {
    Frames(1);  // the pools' resets subscribe before their first frame
    GameEvents::RestartGameEvent.Invoke(GameRestartBehaviour::Reset);
  }
};

TEST_F(PoolReuse, EveryRestartReusesTheCopiesTheLastOneTookBack) {
  PooledObject& t = Template("Gem");
  std::set<PooledObject*> handedOut;
  for (int restart = 0; restart < 50; ++restart) {
    for (int i = 0; i < 3; ++i) handedOut.insert(&t.GetPooledInstance<PooledObject>());
    Restart();
  }
  EXPECT_EQ(handedOut.size(), 3u);
  GameObject& pool = *GameObject::Find("Gem Pool");
  EXPECT_EQ(pool.children().size(), 3u);
  EXPECT_EQ(pool.GetComponent<ObjectPool>()->availableObjects().size(), 3u);
  EXPECT_LE(GameEvents::RestartGameEvent.ListenerCount(), 1u);  // the pool's reset only
}

TEST_F(PoolReuse, ACopyReturnedLateAfterARestartTookItBackIsHandedOutOnce) {
  PooledObject& t = Template("Puff");
  PooledObject& puff = t.GetPooledInstance<PooledObject>();
  Restart();
  puff.ReturnToPool();  // the delayed return of an owner that outlived the restart
  EXPECT_EQ(GameObject::Find("Puff Pool")->GetComponent<ObjectPool>()->availableObjects().size(), 1u);
  PooledObject& first = t.GetPooledInstance<PooledObject>();
  PooledObject& second = t.GetPooledInstance<PooledObject>();
  EXPECT_EQ(&first, &puff);
  EXPECT_NE(&second, &puff);
}

TEST_F(PoolReuse, APathTileTakenBackMidFallComesOutNotFallingAndWithoutGems) {
  DefaultTileController& t = TileTemplate();
  int spawned = 0;
  GameEvents::SpawnTileEvent.AddListener([&spawned] { ++spawned; });
  DefaultTileController& tile = t.GetPooledInstance<DefaultTileController>();
  tile.InitializeTile({0, 0, 6});
  tile.SetPickUp(1);
  Frames(40);  // in place, trails on
  tile.StartFall();
  Frames(5);
  ASSERT_TRUE(tile.isFalling());
  ASSERT_TRUE(tile.trails[0]->emitting);

  Restart();
  DefaultTileController& again = t.GetPooledInstance<DefaultTileController>();
  ASSERT_EQ(&again, &tile);
  EXPECT_FALSE(again.isFalling());
  EXPECT_FALSE(again.jewels[0]->activeSelf());
  EXPECT_FALSE(again.jewels[1]->activeSelf());
  EXPECT_FALSE(again.trails[0]->emitting);
  again.InitializeTile({0, 0, 12});
  Frames(40);
  again.StartFall();  // the cube reaches it on the new path
  EXPECT_TRUE(again.isFalling());
  EXPECT_EQ(spawned, 2);  // and the path grows by a step again
}

}  // namespace
}  // namespace tf::test
