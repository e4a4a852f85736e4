/*
 * Finds which colliders overlap or lie along a ray. Each collider has a proxy, filed by position
 * in a hashed grid of cells, or in a separate list when its reach is too great for one. Moves are
 * only noted as they happen; Sync files the moved objects again, and both the contact sweep and
 * the ray cast call it before they search. A search gathers candidates roughly by position and
 * reach, then tests exact world bounds. Lookups from collider to body and back are cached, and a
 * shared epoch number makes them stale when colliders or bodies come and go.
 */
#include "engine/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Sort.h"

namespace tf {

namespace {
// More cells than this in one query: testing every collider is cheaper.
constexpr double MAX_QUERY_CELLS = 216;

int CellIndex(float v, float cell) {
  // floor, without the call: the clamped value fits an int.
  const float f = std::clamp(v / cell, -1e9f, 1e9f);
  const int i = static_cast<int>(f);
  // The cast cuts toward zero, so a negative fraction needs one less: -0.3 casts to 0, which is
  // above -0.3, and gives -1, while -2 stays -2.
  return static_cast<float>(i) > f ? i - 1 : i;
}

float MaxAbs(const Vector3& v) {
  return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

bool Finite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Whether the cube of half-size `r` about `p` meets the box [lo, hi]: the
// world bounds of a collider within reach r of p lie inside that cube.
bool Meets(const Vector3& p, float r, const Vector3& lo, const Vector3& hi) {
  return p.x + r >= lo.x && p.x - r <= hi.x && p.y + r >= lo.y && p.y - r <= hi.y && p.z + r >= lo.z && p.z - r <= hi.z;
}
}  // namespace

bool Bounds::Intersects(const Bounds& o) const {
  const Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
  // Boxes that merely touch count as intersecting.
  return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

Collider::Collider() {
  GameObject& owner = gameObject();
  ++owner.transform().ownColliders_;
  // Each ancestor's count includes this collider, which lets the walks in Place and
  // CollectColliders skip branches that hold none.
  for (GameObject* g = &owner; g; g = g->parent()) ++g->transform().colliders_;
  Engine::Current().Physics().Register(*this);
  owner.transform().ReportMove(true);  // placed at the next physics step, once built
}

Collider::~Collider() {
  GameObject& owner = gameObject();
  --owner.transform().ownColliders_;
  // The parent chain is walked as it stands now, so a change of parent has to carry the counts
  // with it or they end up wrong.
  for (GameObject* g = &owner; g; g = g->parent()) --g->transform().colliders_;
  Engine::Current().Physics().Unregister(*this);
}

// The nearest body at or above the collider's object wins, so a nested body takes the colliders
// below it from the outer one.
Rigidbody* Collider::attachedRigidbody() const {
  for (GameObject* g = &gameObject(); g; g = g->parent()) {
    if (auto* rb = g->GetComponent<Rigidbody>()) return rb;
  }
  return nullptr;
}

bool Collider::Live() const {
  return enabled && gameObject().activeInHierarchy();
}

Bounds BoxCollider::bounds() const {
  const Transform& t = transform();
  const glm::mat4& m = t.localToWorldMatrix();
  Bounds b;
  b.center = Vector3(m * glm::vec4(center, 1.0f));
  const glm::mat3 axes(m);
  const Vector3 half = size * 0.5f;
  for (int i = 0; i < 3; ++i) {
    // Summing the absolute parts of the three axes gives the smallest upright box around the
    // turned one: a unit cube turned 45 degrees about y gets 0.707 * 0.5 + 0.707 * 0.5 = 0.707
    // along x.
    b.extents[i] = std::abs(axes[0][i]) * half.x + std::abs(axes[1][i]) * half.y + std::abs(axes[2][i]) * half.z;
  }
  return b;
}

float BoxCollider::localReach() const {
  // No point of the box is further than this from the object's origin, before scaling: a unit cube
  // centred 1 away gives 1 + 0.866. It may overestimate, but never falls short.
  return glm::length(center) + glm::length(size * 0.5f);
}

Rigidbody::Rigidbody() {
  Engine::Current().Physics().Register(*this);
}
Rigidbody::~Rigidbody() {
  Engine::Current().Physics().Unregister(*this);
}

Transform& RaycastHit::transform() const {
  return collider->transform();
}

PhysicsWorld::PhysicsWorld() {
  proxies_.reserve(1024);
  // The number of buckets must stay a power of two, since BucketOf masks with the size less one;
  // Register only ever doubles it.
  heads_.assign(1024, -1);
  moved_.reserve(256);
  bodies_.reserve(4);
  contacts_.reserve(32);
  current_.reserve(32);
  began_.reserve(32);
}

void PhysicsWorld::Register(Collider& c) {
  c.proxy_ = static_cast<int>(proxies_.size());
  Proxy& p = proxies_.emplace_back();
  p.collider = &c;
  // Kept apart from the index, which changes when entries are removed; order is what makes the
  // sequence of contacts and equal hits repeatable.
  p.order = nextOrder_++;
  // The new collider may belong to a body whose list is already cached.
  ++epoch_;
  // Keeps at least one bucket per proxy: the 1025th collider takes the table from 1024 to 2048.
  if (proxies_.size() > heads_.size()) Rehash(heads_.size() * 2);
}

void PhysicsWorld::Unregister(Collider& c) {
  const int i = c.proxy_;
  if (i < 0) return;
  // This has to come before the last entry is moved: if that entry is a neighbour in the same
  // list, its links are put right here and then copied.
  Unlink(i);
  const int last = static_cast<int>(proxies_.size()) - 1;
  if (i != last) {
    // The last entry takes the freed place; its neighbours follow it.
    Proxy& moved = proxies_[static_cast<size_t>(last)];
    if (moved.bucket != UNPLACED) {
      if (moved.prev >= 0) {
        proxies_[static_cast<size_t>(moved.prev)].next = i;
      } else {
        Head(moved.bucket) = i;
      }
      if (moved.next >= 0) proxies_[static_cast<size_t>(moved.next)].prev = i;
    }
    moved.collider->proxy_ = i;
    proxies_[static_cast<size_t>(i)] = moved;
  }
  proxies_.pop_back();
  c.proxy_ = -1;
  ++epoch_;
}

void PhysicsWorld::ObjectMoved(GameObject& object) {
  moved_.emplace_back(&object);
}

void PhysicsWorld::Register(Rigidbody& rb) {
  Body& body = bodies_.emplace_back();
  body.rigidbody = &rb;
  body.colliders.reserve(4);
  ++epoch_;
}

void PhysicsWorld::Unregister(Rigidbody& rb) {
  std::erase_if(bodies_, [&rb](const Body& b) { return b.rigidbody == &rb; });
  ++epoch_;
}

// Puts the proxy at the head of the list. It must not be in a list that is still in use, because
// its old links are overwritten without repairing its neighbours.
void PhysicsWorld::Link(int index, int bucket) {
  Proxy& p = proxies_[static_cast<size_t>(index)];
  int& head = Head(bucket);
  p.bucket = bucket;
  p.prev = -1;
  p.next = head;
  if (head >= 0) proxies_[static_cast<size_t>(head)].prev = index;
  head = index;
}

void PhysicsWorld::Unlink(int index) {
  Proxy& p = proxies_[static_cast<size_t>(index)];
  if (p.bucket == UNPLACED) return;
  if (p.prev >= 0) {
    proxies_[static_cast<size_t>(p.prev)].next = p.next;
  } else {
    Head(p.bucket) = p.next;
  }
  if (p.next >= 0) proxies_[static_cast<size_t>(p.next)].prev = p.prev;
  p.bucket = UNPLACED;
  p.prev = p.next = -1;
}

int PhysicsWorld::BucketOf(const int cell[3]) const {
  // Unsigned arithmetic wraps, so negative cells and large products are well defined. Distant
  // cells can land in the same bucket, which is why ForEachNear checks the stored cell as well.
  const std::uint32_t h = (static_cast<std::uint32_t>(cell[0]) * 73856093u) ^
                          (static_cast<std::uint32_t>(cell[1]) * 19349663u) ^
                          (static_cast<std::uint32_t>(cell[2]) * 83492791u);
  return static_cast<int>(h & static_cast<std::uint32_t>(heads_.size() - 1));
}

void PhysicsWorld::Rehash(size_t buckets) {
  heads_.assign(buckets, -1);
  for (size_t i = 0; i < proxies_.size(); ++i) {
    Proxy& p = proxies_[i];
    // Link alone is enough, as clearing the heads has made the old cell lists void. Proxies that
    // are large or unplaced are not in those lists and keep their state.
    if (p.bucket >= 0) Link(static_cast<int>(i), BucketOf(p.cell));
  }
}

void PhysicsWorld::Sync() {
  for (size_t i = 0; i < moved_.size(); ++i) {
    GameObject* g = moved_[i].Get();
    if (!g) continue;
    g->transform().moveReported_ = false;
    Place(*g);
  }
  moved_.clear();
}

void PhysicsWorld::Place(GameObject& object) {
  // One walk down the moved subtree; each place is its object's position,
  // from its parent's kept world matrix (worked out as the walk goes down).
  float stretch = 1;
  // Multiplying the largest scale at each level bounds how far a reach can grow: a parent scaled
  // (2, 1, 1) over an object scaled (1, 3, 1) gives 6, more than the true growth but never less.
  for (const Transform* t = object.transform().parent(); t; t = t->parent()) stretch *= MaxAbs(t->localScale());
  Place(object, stretch);
}

void PhysicsWorld::Place(GameObject& object, float parentStretch) {
  // What is asleep meets nothing and is left where it was; it reports
  // itself when it wakes (GameObject::RefreshActive) and is placed then.
  if (!object.activeInHierarchy()) return;
  const Transform& t = object.transform();
  const float stretch = parentStretch * MaxAbs(t.localScale());
  if (t.ownColliders_ > 0) {
    // The position alone, from the parent's kept matrix: the object's own
    // matrix is worked out only if something reads it (what hangs below, or
    // a collider's bounds when a query comes near).
    const Vector3 at = t.position();
    std::uint32_t left = t.ownColliders_;  // the walk stops at the last one
    for (size_t i = 0; i < object.components().size() && left > 0; ++i) {
      Collider* c = object.components()[i]->AsCollider();
      if (!c) continue;
      --left;
      if (c->proxy_ >= 0) Place(proxies_[static_cast<size_t>(c->proxy_)], at, stretch * c->localReach());
    }
  }
  if (t.colliders_ > t.ownColliders_) {
    for (const auto& child : object.children()) {
      if (child->transform().colliders_ > 0) Place(*child, stretch);
    }
  }
}

void PhysicsWorld::Place(Proxy& p, const Vector3& at, float reach) {
  // The index is worked out from the address, so p must be an element of proxies_ and not a copy.
  const int index = static_cast<int>(&p - proxies_.data());
  p.at = at;
  p.reach = reach;
  // Written as a negated comparison so that a NaN reach counts as large too.
  if (!(p.reach <= SMALL_REACH) || !Finite(p.at)) {
    if (p.bucket != LARGE) {
      Unlink(index);
      Link(index, LARGE);
    }
    return;
  }
  const int cell[3] = {CellIndex(p.at.x, CELL), CellIndex(p.at.y, CELL), CellIndex(p.at.z, CELL)};
  // Within the same cell the lists need no change; the new position and reach are already stored
  // above.
  if (p.bucket >= 0 && std::equal(cell, cell + 3, p.cell)) return;
  Unlink(index);
  std::copy(cell, cell + 3, p.cell);
  Link(index, BucketOf(cell));
}

// Hands visit each candidate once. The test is only rough, so visit must check exact bounds
// itself. It must not start another query, which would change the stamp this one relies on, nor
// add or remove colliders, which would shift the proxies being walked.
template <class F>
void PhysicsWorld::ForEachNear(const Bounds& area, F&& visit) {
  if (++query_ == 0) {  // the stamps have gone round: none may match by chance
    for (Proxy& p : proxies_) p.visited = 0;
    query_ = 1;
  }
  const Vector3 lo = area.min(), hi = area.max();
  auto near = [&](Proxy& p) {
    if (!Meets(p.at, p.reach, lo, hi)) return;
    visit(p);
  };
  int c0[3], c1[3];
  double cells = 1;
  const bool finite = Finite(lo) && Finite(hi);
  for (int a = 0; a < 3 && finite; ++a) {
    // A proxy is filed under its position alone, so one in a cell outside the area may still reach
    // into it. Widening by SMALL_REACH, the most a proxy in the grid can have, takes in every such
    // cell.
    c0[a] = CellIndex(lo[a] - SMALL_REACH, CELL);
    c1[a] = CellIndex(hi[a] + SMALL_REACH, CELL);
    // Counted in double because the clamped indices can lie 2e9 apart on each axis, too much for
    // an int.
    cells *= static_cast<double>(c1[a]) - static_cast<double>(c0[a]) + 1;
  }
  if (!finite || cells > MAX_QUERY_CELLS) {
    for (Proxy& p : proxies_) {
      // An unplaced proxy has no position to compare, and an area that is not finite rules nothing
      // out, so in both cases the decision is left to visit.
      if (p.bucket == UNPLACED || !finite) {
        visit(p);
      } else {
        near(p);
      }
    }
    return;
  }
  int cell[3];
  for (cell[0] = c0[0]; cell[0] <= c1[0]; ++cell[0]) {
    for (cell[1] = c0[1]; cell[1] <= c1[1]; ++cell[1]) {
      for (cell[2] = c0[2]; cell[2] <= c1[2]; ++cell[2]) {
        for (int i = heads_[static_cast<size_t>(BucketOf(cell))]; i >= 0;) {
          Proxy& p = proxies_[static_cast<size_t>(i)];
          i = p.next;
          // Other cells share the bucket; a proxy is met once per query.
          if (p.visited == query_ || p.cell[0] < c0[0] || p.cell[0] > c1[0] || p.cell[1] < c0[1] || p.cell[1] > c1[1] ||
              p.cell[2] < c0[2] || p.cell[2] > c1[2]) {
            continue;
          }
          p.visited = query_;
          near(p);
        }
      }
    }
  }
  // Large proxies belong to no cell, so each grid search tests all of them.
  for (int i = large_; i >= 0;) {
    Proxy& p = proxies_[static_cast<size_t>(i)];
    i = p.next;
    near(p);
  }
}

Rigidbody* PhysicsWorld::BodyOf(Proxy& p) {
  // The parent chain is walked again only if the epoch has moved on since this proxy's last
  // lookup; a null body is cached as well.
  if (p.bodyEpoch != epoch_) {
    p.body = p.collider->attachedRigidbody();
    p.bodyEpoch = epoch_;
  }
  return p.body;
}

const std::vector<Collider*>& PhysicsWorld::CollidersOf(Body& body) {
  if (body.epoch != epoch_) {
    body.colliders.clear();
    CollectColliders(body.rigidbody->gameObject(), *body.rigidbody, body.colliders);
    body.epoch = epoch_;
  }
  return body.colliders;
}

void PhysicsWorld::CollectColliders(GameObject& object, Rigidbody& rb, std::vector<Collider*>& out) {
  const Transform& t = object.transform();
  if (t.ownColliders_ > 0) {
    for (const auto& component : object.components()) {
      Collider* c = component->AsCollider();
      // The walk also passes through nested bodies, whose colliders are left out here because
      // their nearest body is another one.
      if (c && c->attachedRigidbody() == &rb) out.push_back(c);
    }
  }
  if (t.colliders_ > t.ownColliders_) {
    for (const auto& child : object.children()) {
      if (child->transform().colliders_ > 0) CollectColliders(*child, rb, out);
    }
  }
}

// Reports a pair on the step it starts to overlap. contacts_ holds the pairs of the last sweep and
// current_ those of this one; a pair found only in the latter goes into began_. A pair that parts
// drops out of contacts_, so it is reported again when it next meets.
void PhysicsWorld::DeliverTriggerContacts() {
  Sync();
  current_.clear();
  began_.clear();
  pairsTested_ = 0;
  for (Body& b : bodies_) {
    Rigidbody* rb = b.rigidbody;
    for (Collider* body : CollidersOf(b)) {
      if (!body->Live()) continue;
      const Bounds bodyBounds = body->bounds();
      const int bodyId = body->GetInstanceID();
      const std::uint64_t bodyOrder = proxies_[static_cast<size_t>(body->proxy_)].order;
      ForEachNear(bodyBounds, [&](Proxy& p) {
        Collider* other = p.collider;
        if (other == body || !other->Live() || !(body->isTrigger || other->isTrigger)) return;
        Rigidbody* otherRb = BodyOf(p);
        if (otherRb == rb) return;
        // With both colliders on bodies, ids 5 and 9 meet in the sweep of each: 5 keeps the pair
        // and 9 drops it. A collider without a body has no sweep of its own, so its pairs are kept
        // whatever the ids.
        if (otherRb && other->GetInstanceID() < bodyId) return;  // the pair is seen once
        ++pairsTested_;
        if (!bodyBounds.Intersects(other->bounds())) return;
        const Contact c{bodyId, other->GetInstanceID()};
        current_.push_back(c);
        if (std::find(contacts_.begin(), contacts_.end(), c) == contacts_.end()) {
          began_.push_back({body, other, bodyOrder, p.order});
        }
      });
    }
  }
  // Makes this sweep's pairs the ones to compare with next time, and leaves the old storage to be
  // cleared and reused.
  contacts_.swap(current_);
  // In the order the colliders were made, whatever the cells.
  SortBy(began_, [](const Began& x, const Began& y) {
    return x.bodyOrder != y.bodyOrder ? x.bodyOrder < y.bodyOrder : x.otherOrder < y.otherOrder;
  });

  // Deliver after the sweep: a hook may deactivate or move objects.
  for (size_t i = 0; i < began_.size(); ++i) {
    Handle<Collider> body = began_[i].body;
    Handle<Collider> other = began_[i].other;
    auto deliver = [](GameObject& target, Collider& with) {
      // The size is read afresh each turn, since a hook may add or remove components.
      for (size_t k = 0; k < target.components().size(); ++k) {
        if (auto* b = target.components()[k]->AsBehaviour()) {
          if (b->isActiveAndEnabled()) b->OnTriggerEnter(with);
        }
      }
    };
    if (body && other && other->Live()) deliver(other->gameObject(), *body);
    // Checked again because the first hook may have destroyed or disabled either collider.
    if (body && other && body->Live()) {
      // This call goes to the object that holds the body, which may be an ancestor of the one with
      // the collider.
      if (Rigidbody* rb = body->attachedRigidbody()) deliver(rb->gameObject(), *other);
    }
  }
}

void PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                              std::vector<RaycastHit>& hits) {
  hits.clear();
  const float len = glm::length(direction);
  // A direction of zero length gives no hits, with hits already emptied.
  if (len <= 0) return;
  Sync();
  const Vector3 dir = direction / len;
  // If maxDistance is infinite the end is not finite, and ForEachNear then visits every proxy.
  const Vector3 end = origin + dir * maxDistance;
  const Bounds along{(origin + end) * 0.5f, glm::abs(end - origin) * 0.5f};
  ForEachNear(along, [&](Proxy& p) {
    Collider* c = p.collider;
    // Ray casts hit solid colliders only; triggers (gems, spikes) are met
    // through contacts.
    if (!c->Live() || c->isTrigger) return;
    const Bounds b = c->bounds();
    // A ray that starts inside a collider does not see it (the player's
    // ground check starts inside the player's own box).
    const Vector3 lo = b.min(), hi = b.max();
    // The comparisons are strict, so a ray that starts exactly on a face is not inside and can hit
    // at distance 0.
    if (origin.x > lo.x && origin.x < hi.x && origin.y > lo.y && origin.y < hi.y && origin.z > lo.z &&
        origin.z < hi.z) {
      return;
    }
    float tMin = 0, tMax = maxDistance;
    for (int a = 0; a < 3; ++a) {
      // The ray runs parallel to this pair of faces, so instead of dividing by almost zero it
      // misses unless it starts between them.
      if (std::abs(dir[a]) < 1e-9f) {
        if (origin[a] < lo[a] || origin[a] > hi[a]) return;
      } else {
        float t0 = (lo[a] - origin[a]) / dir[a];
        float t1 = (hi[a] - origin[a]) / dir[a];
        if (t0 > t1) std::swap(t0, t1);
        // Keeps the stretch of the ray that lies between all the face pairs so far. From x = 0
        // along +x, a box from 2 to 3 narrows it to [2, 3] and the hit is at 2; once the stretch
        // is empty the ray misses.
        tMin = std::max(tMin, t0);
        tMax = std::min(tMax, t1);
        if (tMin > tMax) return;
      }
    }
    hits.push_back({c, origin + dir * tMin, tMin});
  });
  // Nearest first; equally near hits in the order their colliders were made.
  SortBy(hits, [this](const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return proxies_[static_cast<size_t>(a.collider->proxy_)].order <
           proxies_[static_cast<size_t>(b.collider->proxy_)].order;
  });
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance) {
  std::vector<RaycastHit> hits;
  Engine::Current().Physics().RaycastAll(origin, direction, maxDistance, hits);
  return hits;
}

int Physics::RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& hits,
                             float maxDistance) {
  // The caller's vector is emptied and refilled, and grows if the hits outnumber its capacity;
  // passing the same one again reuses its storage.
  Engine::Current().Physics().RaycastAll(origin, direction, maxDistance, hits);
  return static_cast<int>(hits.size());
}

}  // namespace tf
