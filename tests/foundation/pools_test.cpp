// Object pools: names, sharing, last in first out, the canvas pool, and the
// restart behaviour.
#include <gmock/gmock.h>

#include "engine/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "foundation/CanvasPooledObject.h"
#include "foundation/GameEvents.h"
#include "foundation/ObjectPool.h"
#include "foundation/PoolReset.h"
#include "foundation/SoundPooledObject.h"
#include "support/EngineTest.h"

namespace tf::test {
namespace {

class Pools : public EngineTest {
 protected:
  // Builds a template whose root carries T and hands back that component. The lambda's type
  // depends on T, so the call's result does too, and GetComponent needs the word template before
  // it to parse.
  template <class T = PooledObject>
  T& Template(const std::string& name) {
    return *CreateTemplate(name, [](GameObject& root) { root.AddComponent<T>(); }).template GetComponent<T>();
  }
  // Sends the restart straight through the event. A test that has called this once can invoke the
  // event itself for a second restart, since the resets are subscribed by then.
  void Restart(GameRestartBehaviour how) {
    Frames(1);  // the pools' resets subscribe before their first frame
    GameEvents::RestartGameEvent.Invoke(how);
  }
};

TEST_F(Pools, FirstRequestMakesANamedPoolAndReturnedCopiesComeBackActivated) {
  PooledObject& tile = Template("Spike");
  PooledObject& a = tile.GetPooledInstance<PooledObject>();
  // The pool is found by the template's name with " Pool" behind it, and its children are the
  // copies, so counting children counts the copies made.
  GameObject* pool = GameObject::Find("Spike Pool");
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->children().size(), 1u);
  EXPECT_EQ(a.gameObject().parent(), pool);
  EXPECT_EQ(a.Pool(), pool->GetComponent<ObjectPool>());

  // Moved before the return, so that the check after reuse can tell that neither returning nor
  // handing out resets the position.
  a.transform().position({6, 0, 18});
  a.ReturnToPool();
  EXPECT_FALSE(a.gameObject().activeSelf());
  PooledObject& again = tile.GetPooledInstance<PooledObject>();
  // Addresses are compared, not values: the second request must give the very object returned, not
  // a fresh copy like it.
  EXPECT_EQ(&again, &a);
  EXPECT_TRUE(again.gameObject().activeInHierarchy());
  EXPECT_EQ(again.transform().position(), Vector3(6, 0, 18));  // keeps where it was returned
}

TEST_F(Pools, CopiesAreReusedLastInFirstOut) {
  PooledObject& t = Template("Gem");
  PooledObject& a = t.GetPooledInstance<PooledObject>();
  PooledObject& b = t.GetPooledInstance<PooledObject>();
  a.ReturnToPool();
  b.ReturnToPool();
  // a went in first and b second, so b comes out first. This request takes b out of the pool,
  // which leaves a for the next line; the two lines cannot be swapped.
  EXPECT_EQ(&t.GetPooledInstance<PooledObject>(), &b);
  EXPECT_EQ(&t.GetPooledInstance<PooledObject>(), &a);
  // Still two children after four requests: the last two were served from the returned copies.
  EXPECT_EQ(GameObject::Find("Gem Pool")->children().size(), 2u);
}

TEST_F(Pools, TemplatesOfOneNameShareThePoolOfTheFirst) {
  PooledObject& first = Template("Puff");
  PooledObject& second = Template<SoundPooledObject>("Puff");
  // This request has to come before the one through second: it makes "Puff Pool" from the plain
  // template, and second then finds that pool by name.
  first.GetPooledInstance<PooledObject>().ReturnToPool();
  PooledObject& served = second.GetPooledInstance<PooledObject>();
  EXPECT_EQ(dynamic_cast<SoundPooledObject*>(&served), nullptr);  // a copy of the first template
  // The pool serves a plain PooledObject whatever template asks, so asking for the derived type
  // fails with std::bad_cast instead of giving a wrongly typed reference.
  EXPECT_THROW(second.GetPooledInstance<SoundPooledObject>(), std::bad_cast);
}

TEST_F(Pools, OnlyTheTilePoolRaisesPoolResetEventAndAContinueMarksTheRun) {
  std::vector<GameRestartBehaviour> raised;
  GameEvents::PoolResetEvent.AddListener([&](GameRestartBehaviour b) { raised.push_back(b); });
  PooledObject& tile = Template("Tile");
  PooledObject& gem = Template("Gem");
  // A pool exists only after its template's first request, so both templates are asked once before
  // their pools are looked up by name.
  tile.GetPooledInstance<PooledObject>();
  gem.GetPooledInstance<PooledObject>();
  EXPECT_TRUE(GameObject::Find("Tile Pool")->GetComponent<PoolReset>()->shouldInvokeEvent);
  EXPECT_FALSE(GameObject::Find("Gem Pool")->GetComponent<PoolReset>()->shouldInvokeEvent);

  Restart(GameRestartBehaviour::Reset);
  // Two pools went through the restart but one entry was recorded, the one from the pool whose
  // shouldInvokeEvent is set.
  EXPECT_THAT(raised, ::testing::ElementsAre(GameRestartBehaviour::Reset));
  EXPECT_FALSE(StaticGameController::RestartContinue());
  GameEvents::RestartGameEvent.Invoke(GameRestartBehaviour::Continue);
  EXPECT_THAT(raised, ::testing::ElementsAre(GameRestartBehaviour::Reset, GameRestartBehaviour::Continue));
  // The mark follows the kind of restart: false after the Reset above, true after this Continue.
  EXPECT_TRUE(StaticGameController::RestartContinue());
}

TEST_F(Pools, ARestartTakesBackCopiesInUseBehindTheReturnedOnes) {
  PooledObject& t = Template("Tile");
  PooledObject& returned = t.GetPooledInstance<PooledObject>();
  PooledObject& inUse = t.GetPooledInstance<PooledObject>();
  // One copy goes back by hand and the other stays out, so the restart meets a pool with one copy
  // waiting and one in use.
  returned.ReturnToPool();
  Restart(GameRestartBehaviour::Reset);
  EXPECT_FALSE(inUse.gameObject().activeSelf());
  EXPECT_TRUE(inUse.waitingInPool());
  // Had the restart simply returned inUse like any other copy, it would be the last in and come
  // out first. It goes beneath the waiting ones, so returned is served before it.
  EXPECT_EQ(&t.GetPooledInstance<PooledObject>(), &returned);
  EXPECT_EQ(&t.GetPooledInstance<PooledObject>(), &inUse);  // handed out again, activated
  EXPECT_TRUE(inUse.gameObject().activeInHierarchy());
  EXPECT_EQ(GameObject::Find("Tile Pool")->children().size(), 2u);
}

TEST_F(Pools, SoundPoolsSurviveARestart) {
  PooledObject& sound = Template<SoundPooledObject>("SoundObject");
  PooledObject& playing = sound.GetPooledInstance<SoundPooledObject>();
  // Without a PoolReset on the pool nothing takes its copies back at a restart, which is why the
  // playing one stays active below.
  EXPECT_EQ(GameObject::Find("SoundObject Pool")->GetComponent<PoolReset>(), nullptr);
  Restart(GameRestartBehaviour::Reset);
  EXPECT_TRUE(playing.gameObject().activeInHierarchy());
}

TEST_F(Pools, CanvasPoolsCarryAScaledCanvasAboveTheInterface) {
  CanvasPooledObject& popup = *CreateTemplate("PlusScore", [](GameObject& root) {
                                 // The Text on the root and the Image on the child named "Icon"
                                 // are the two places UpdateLooking is expected to fill at the end
                                 // of the test.
                                 root.AddComponent<Text>();
                                 root.AddComponent<CanvasPooledObject>();
                                 root.AddChild("Icon").AddComponent<Image>();
                               }).GetComponent<CanvasPooledObject>();
  CanvasPooledObject& copy = popup.GetPooledInstance<CanvasPooledObject>();
  GameObject& pool = *GameObject::Find("PlusScore Pool");
  const Canvas* canvas = pool.GetComponent<Canvas>();
  const CanvasScaler* scaler = pool.GetComponent<CanvasScaler>();
  // Stops the test here if a component is lacking, because the lines below read through the canvas
  // and scaler pointers.
  ASSERT_TRUE(canvas && scaler && pool.GetComponent<GraphicRaycaster>() && pool.GetComponent<PoolReset>());
  EXPECT_EQ(canvas->renderMode, RenderMode::ScreenSpaceOverlay);
  EXPECT_EQ(canvas->sortingOrder, 3);
  EXPECT_EQ(scaler->uiScaleMode, ScaleMode::ScaleWithScreenSize);
  EXPECT_EQ(scaler->referenceResolution, Vector2(1080, 1920));
  EXPECT_EQ(scaler->matchWidthOrHeight, 1.0f);

  auto sprite = std::make_shared<Sprite>(Sprite{"ruby", {64, 64}});
  copy.UpdateLooking(sprite, "+3");
  EXPECT_EQ(copy.GetComponent<Text>()->text, "+3");
  EXPECT_EQ(copy.gameObject().FindChild("Icon")->GetComponent<Image>()->sprite, sprite);
}

TEST_F(Pools, ReturningACopyWithoutAPoolDestroysIt) {
  GameObject& placed = scene().CreateObject("StartTile");  // placed by hand, as the start tile is
  // Added directly and not handed out by GetPooledInstance, so the object belongs to no pool.
  PooledObject& p = placed.AddComponent<PooledObject>();
  // Taken before the return, since the references placed and p must not be used once the object is
  // destroyed. The handle can still be asked, and turns false.
  Handle<GameObject> h(&placed);
  p.ReturnToPool();
  Frames(1);
  EXPECT_FALSE(h);
}

}  // namespace
}  // namespace tf::test
