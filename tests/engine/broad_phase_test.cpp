// The physics finds a body's contacts among the colliders near it and a
// ray's hits among those along it: the answers are those of testing every
// collider, whatever moved (the object, a parent, by a turn or a new parent),
// and the work does not grow with colliders far away.
#include <gmock/gmock.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "support/EngineTest.h"

namespace tf::test {
namespace {

class BroadPhase : public EngineTest {
 protected:
  struct Toucher : Behaviour {
    std::vector<int> touched;  // instance ids of the colliders met, in order
    void OnTriggerEnter(Collider& other) override { touched.push_back(other.GetInstanceID()); }
  };
  BoxCollider& Box(const char* name, Vector3 at, bool trigger, Vector3 size = {1, 1, 1}, GameObject* parent = nullptr) {
    GameObject& g = parent ? parent->AddChild(name) : scene().CreateObject(name);
    g.transform().position(at);
    auto& box = g.AddComponent<BoxCollider>();
    box.isTrigger = trigger;
    box.size = size;
    return box;
  }
  Toucher& Body(Vector3 at, Vector3 size = {1.2f, 1.2f, 1.2f}) {
    BoxCollider& box = Box("body", at, false, size);
    box.gameObject().AddComponent<Rigidbody>();
    return box.gameObject().AddComponent<Toucher>();
  }
  int Physics() { return engine().Physics().lastPairsTested(); }
};

TEST_F(BroadPhase, ABodyIsTestedOnlyAgainstTheCollidersNearIt) {
  Toucher& body = Body({0, 2.25f, 0});
  BoxCollider& gem = Box("gem", {0, 2.25f, 0.5f}, true);
  Frames(1);
  EXPECT_THAT(body.touched, ::testing::ElementsAre(gem.GetInstanceID()));
  const int near = Physics();
  for (int i = 0; i < 3000; ++i) {
    Box("far", {static_cast<float>(i % 60) * 7 + 40, 2, static_cast<float>(i / 60) * 7 + 40}, i % 2 == 0);
  }
  Frames(2);
  EXPECT_EQ(Physics(), near);
}

TEST_F(BroadPhase, WhatMovesAnyWayIsMetWhereItIsNow) {
  Toucher& body = Body({0, 2.25f, 0});
  GameObject& carrier = scene().CreateObject("carrier");
  carrier.transform().position({100, 0, 100});
  BoxCollider& carried = Box("carried", {100, 2.25f, 104}, true, {1, 1, 1}, &carrier);
  GameObject& arm = scene().CreateObject("arm");
  arm.transform().position({0, 2.25f, 30});
  BoxCollider& swung = Box("swung", {30, 2.25f, 30}, true, {1, 1, 1}, &arm);
  GameObject& stand = scene().CreateObject("stand");
  stand.transform().position({0, 2.25f, -20});
  BoxCollider& grown = Box("grown", {0, 2.25f, -12}, true, {1, 1, 1}, &stand);
  BoxCollider& moved = Box("moved", {-50, 2.25f, 0}, true);
  GameObject& farHolder = scene().CreateObject("far holder");
  farHolder.transform().position({300, 0, 0});
  GameObject& holder = scene().CreateObject("holder");
  BoxCollider& adopted = Box("adopted", {0, 0, 0}, true, {1, 1, 1}, &farHolder);
  adopted.transform().localPosition({0, 2.25f, -0.3f});
  BoxCollider& slept = Box("slept", {0, 2.25f, 60}, true);
  GameObject& bed = scene().CreateObject("bed");
  bed.transform().position({0, 0, -70});
  BoxCollider& carriedAsleep = Box("carried asleep", {0, 2.25f, -70}, true, {1, 1, 1}, &bed);
  Frames(2);
  ASSERT_TRUE(body.touched.empty());

  auto touchedNow = [&](const Collider& c) {
    Frames(1);
    return std::count(body.touched.begin(), body.touched.end(), c.GetInstanceID()) == 1;
  };
  carrier.transform().position({0, 0, -4});  // the parent's move brings its child
  EXPECT_TRUE(touchedNow(carried));
  arm.transform().eulerAngles({0, 90, 0});  // a turn of the parent swings its child round
  EXPECT_TRUE(touchedNow(swung)) << swung.transform().position().x << " " << swung.transform().position().z;
  stand.transform().localScale({1, 1, 2.5f});  // a scale stretches the child's place and size
  EXPECT_TRUE(touchedNow(grown));
  moved.transform().position({0.4f, 2.25f, 0});
  EXPECT_TRUE(touchedNow(moved));
  adopted.gameObject().SetParent(&holder, false);  // keeps its local place under the new parent
  EXPECT_TRUE(touchedNow(adopted));
  // Moved while asleep, met where it wakes: by itself, and under a parent.
  slept.gameObject().SetActive(false);
  Frames(1);
  slept.transform().position({-0.4f, 2.25f, 0});
  Frames(1);
  slept.gameObject().SetActive(true);
  EXPECT_TRUE(touchedNow(slept));
  bed.SetActive(false);
  Frames(1);
  bed.transform().position({0.3f, 0, 0});
  Frames(1);
  bed.SetActive(true);
  EXPECT_TRUE(touchedNow(carriedAsleep));
}

TEST_F(BroadPhase, ALargeColliderFarFromItsCentreStillTouches) {
  Toucher& body = Body({0, 2.25f, 0});
  BoxCollider& wall = Box("wall", {60, 2.25f, 0}, true, {121, 4, 4});
  Frames(1);
  EXPECT_THAT(body.touched, ::testing::ElementsAre(wall.GetInstanceID()));
}

TEST_F(BroadPhase, ContactsAndEqualHitsKeepTheOrderTheCollidersWereMade) {
  Toucher& body = Body({0, 2.25f, 0}, {40, 2, 40});
  std::vector<int> made;
  for (int i = 0; i < 12; ++i) {
    // Scattered over many cells, in no order of place.
    const float x = static_cast<float>((i * 7) % 12) * 3 - 18;
    made.push_back(Box("gem", {x, 2.25f, static_cast<float>((i * 5) % 12) * 3 - 18}, true).GetInstanceID());
  }
  Frames(1);
  EXPECT_EQ(body.touched, made);

  std::vector<int> floor;
  for (int i = 0; i < 4; ++i)
    floor.push_back(Box("tile", {static_cast<float>(3 - i) * 6 - 9, 0, 100}, false, {6, 1, 6}).GetInstanceID());
  // A ray straight down the seam of two tiles hits both at once.
  const auto hits = Physics::RaycastAll({-6, 5, 100}, vec::down, 10);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].collider->GetInstanceID(), floor[2]);
  EXPECT_EQ(hits[1].collider->GetInstanceID(), floor[3]);
}

// Boxes of every size, some carried by parents, move, turn, sleep and wake,
// come and go at random; the contacts delivered and the hits of rays are
// always those of testing every box.
TEST_F(BroadPhase, AgreesWithTestingEveryColliderWhileEverythingMoves) {
  Random::InitState(3);
  Toucher& body = Body({0, 2, 0}, {3, 3, 3});
  Collider& self = *body.gameObject().GetComponent<BoxCollider>();
  std::vector<Handle<GameObject>> parents;
  std::vector<Handle<BoxCollider>> boxes;
  auto anywhere = [] {
    return Vector3{Random::Range(-30.0f, 30.0f), Random::Range(-3.0f, 6.0f), Random::Range(-30.0f, 30.0f)};
  };
  for (int i = 0; i < 6; ++i) {
    GameObject& p = scene().CreateObject("parent");
    p.transform().position(anywhere());
    parents.emplace_back(&p);
  }
  auto add = [&] {
    const float s = Random::value() < 0.1f ? Random::Range(5.0f, 30.0f) : Random::Range(0.3f, 6.0f);
    GameObject* parent = Random::value() < 0.4f ? parents[static_cast<size_t>(Random::Range(0, 6))].Get() : nullptr;
    boxes.emplace_back(&Box("box", anywhere(), Random::value() < 0.6f, {s, Random::Range(0.3f, 3.0f), s}, parent));
  };
  for (int i = 0; i < 150; ++i) add();
  std::set<int> overlapping;    // what the body touched at the last frame
  std::map<int, int> expected;  // contacts begun, by collider
  for (int frame = 0; frame < 300; ++frame) {
    for (int k = 0; k < 4; ++k) {
      BoxCollider* b = boxes[static_cast<size_t>(Random::Range(0, static_cast<int>(boxes.size())))].Get();
      if (b) b->transform().position(anywhere());
    }
    GameObject& p = *parents[static_cast<size_t>(Random::Range(0, 6))].Get();
    if (frame % 3 == 0) p.transform().eulerAngles({0, Random::Range(0.0f, 360.0f), 0});
    if (frame % 5 == 0) p.transform().position(anywhere());
    if (frame % 7 == 0) {
      BoxCollider* gone = boxes[static_cast<size_t>(Random::Range(0, static_cast<int>(boxes.size())))].Get();
      if (gone) Destroy(gone->gameObject());
      add();
    }
    if (frame % 11 == 0) body.transform().position(anywhere() * 0.3f);
    // Some sleep a while (and may move meanwhile), alone or with a parent.
    if (frame % 4 == 0) {
      BoxCollider* b = boxes[static_cast<size_t>(Random::Range(0, static_cast<int>(boxes.size())))].Get();
      if (b) b->gameObject().SetActive(!b->gameObject().activeSelf());
    }
    if (frame % 13 == 0) p.SetActive(!p.activeSelf());
    // What the frame's contact step sees: a box destroyed now goes at its end.
    std::set<int> now;
    for (const auto& h : boxes) {
      BoxCollider* b = h.Get();
      if (b && b->Live() && b->isTrigger && self.bounds().Intersects(b->bounds())) now.insert(b->GetInstanceID());
    }
    Frames(1);
    for (int id : now) {
      if (!overlapping.count(id)) ++expected[id];
    }
    overlapping = now;
    std::map<int, int> delivered;
    for (int id : body.touched) ++delivered[id];
    ASSERT_EQ(delivered, expected) << "frame " << frame;

    const Vector3 from{Random::Range(-30.0f, 30.0f), 8, Random::Range(-30.0f, 30.0f)};
    std::vector<std::pair<float, int>> brute;
    std::vector<Handle<BoxCollider>> solids = boxes;
    solids.emplace_back(body.gameObject().GetComponent<BoxCollider>());
    for (const auto& h : solids) {
      BoxCollider* b = h.Get();
      if (!b || !b->Live() || b->isTrigger) continue;
      const Bounds bb = b->bounds();
      const Vector3 lo = bb.min(), hi = bb.max();
      if (from.x < lo.x || from.x > hi.x || from.z < lo.z || from.z > hi.z || from.y - 12 > hi.y) continue;
      if (from.y < hi.y) continue;  // from inside or below the top: not a downward hit from above
      brute.emplace_back(from.y - hi.y, b->GetInstanceID());
    }
    const auto hits = Physics::RaycastAll(from, vec::down, 12);
    std::vector<int> got, want;
    for (const auto& hit : hits) got.push_back(hit.collider->GetInstanceID());
    std::stable_sort(brute.begin(), brute.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& b : brute) want.push_back(b.second);
    std::vector<int> gotSorted = got, wantSorted = want;
    std::sort(gotSorted.begin(), gotSorted.end());
    std::sort(wantSorted.begin(), wantSorted.end());
    ASSERT_EQ(gotSorted, wantSorted) << "frame " << frame;
  }
  EXPECT_GT(expected.size(), 10u);  // the walk did meet things
}

}  // namespace
}  // namespace tf::test
