/*
 * Keeps a list of the existing colliders and answers two questions on their world-space,
 * axis-aligned bounds: which trigger overlaps began since the last sweep, and which solid boxes a
 * ray crosses. Colliders enter the list on construction and leave it on destruction. The contact
 * sweep compares this frame's overlaps with the previous frame's and calls the hooks only once the
 * comparison is done.
 */
#include "platform/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/Behaviour.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace tf {

bool Bounds::Intersects(const Bounds& o) const {
  const Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
  // Touching faces count as an overlap: ranges 0..1 and 1..2 meet.
  return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

Collider::Collider() { Engine::Current().Physics().Register(*this); }
// The world holds bare pointers, so a collider left in the list would be read after it is freed.
Collider::~Collider() { Engine::Current().Physics().Unregister(*this); }

Rigidbody* Collider::attachedRigidbody() const {
  // The search starts at the collider's own object and climbs, so the nearest body wins.
  for (GameObject* g = &gameObject(); g; g = g->parent()) {
    if (auto* rb = g->GetComponent<Rigidbody>()) return rb;
  }
  return nullptr;
}

bool Collider::Live() const { return enabled && gameObject().activeInHierarchy(); }

Bounds BoxCollider::bounds() const {
  const Transform& t = transform();
  const glm::mat4 m = t.localToWorldMatrix();
  Bounds b;
  b.center = Vector3(m * glm::vec4(center, 1.0f));
  const glm::mat3 axes(m);
  const Vector3 half = size * 0.5f;
  for (int i = 0; i < 3; ++i) {
    // Each world axis sums what the three turned half-edges reach along it, which encloses the box
    // at any rotation. A unit cube turned 45 degrees about y gets x and z extents of about 0.707
    // instead of 0.5.
    b.extents[i] = std::abs(axes[0][i]) * half.x + std::abs(axes[1][i]) * half.y + std::abs(axes[2][i]) * half.z;
  }
  return b;
}

Transform& RaycastHit::transform() const { return collider->transform(); }

PhysicsWorld::PhysicsWorld() {
  // Room taken in advance, so the sweep need not allocate until a list outgrows it.
  colliders_.reserve(256);
  contacts_.reserve(32);
  current_.reserve(32);
  began_.reserve(32);
}

void PhysicsWorld::Unregister(Collider& c) {
  auto it = std::find(colliders_.begin(), colliders_.end(), &c);
  if (it != colliders_.end()) colliders_.erase(it);
}

void PhysicsWorld::DeliverTriggerContacts() {
  current_.clear();
  began_.clear();
  for (Collider* body : colliders_) {
    if (!body->Live() || !body->attachedRigidbody()) continue;
    const Bounds bodyBounds = body->bounds();
    Rigidbody* rb = body->attachedRigidbody();
    for (Collider* other : colliders_) {
      if (other == body || !other->Live() || !(body->isTrigger || other->isTrigger)) continue;
      Rigidbody* otherRb = other->attachedRigidbody();
      if (otherRb == rb) continue;
      // Two bodies would find each other twice. With ids 7 and 12, the pair counts when 7 is the
      // body and is skipped when 12 is.
      if (otherRb && other->GetInstanceID() < body->GetInstanceID()) continue;  // the pair is seen once
      if (!bodyBounds.Intersects(other->bounds())) continue;
      const Contact c{body->GetInstanceID(), other->GetInstanceID()};
      current_.push_back(c);
      if (std::find(contacts_.begin(), contacts_.end(), c) == contacts_.end()) began_.emplace_back(body, other);
    }
  }
  // This frame's overlaps become the reference for the next sweep. A pair that is apart or
  // inactive for one sweep drops out, and counts as new when it meets again.
  contacts_.swap(current_);

  // Deliver after the sweep: a hook may deactivate or move objects.
  for (size_t i = 0; i < began_.size(); ++i) {
    Handle<Collider> body = began_[i].first;
    Handle<Collider> other = began_[i].second;
    auto deliver = [](GameObject& target, Collider& with) {
      // Indexed, with the size read anew each round, because a hook may change the component list.
      for (size_t k = 0; k < target.components().size(); ++k) {
        if (auto* b = dynamic_cast<Behaviour*>(target.components()[k].get())) {
          if (b->isActiveAndEnabled()) b->OnTriggerEnter(with);
        }
      }
    };
    if (body && other && other->Live()) deliver(other->gameObject(), *body);
    // Checks that the body is live, but not `other`: a gem that deactivates itself in its own hook
    // is still reported to the body's object.
    if (body && other && body->Live()) {
      if (Rigidbody* rb = body->attachedRigidbody()) deliver(rb->gameObject(), *other);
    }
  }
}

void PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                              std::vector<RaycastHit>& hits) const {
  hits.clear();
  const float len = glm::length(direction);
  if (len <= 0) return;
  // With a unit direction, maxDistance and the hit distances are in world units.
  const Vector3 dir = direction / len;
  for (Collider* c : colliders_) {
    // Ray casts hit solid colliders only; triggers (gems, spikes) are met
    // through contacts.
    if (!c->Live() || c->isTrigger) continue;
    const Bounds b = c->bounds();
    // A ray that starts inside a collider does not see it (the player's
    // ground check starts inside the player's own box).
    const Vector3 lo = b.min(), hi = b.max();
    if (origin.x > lo.x && origin.x < hi.x && origin.y > lo.y && origin.y < hi.y && origin.z > lo.z && origin.z < hi.z) {
      continue;
    }
    // Narrows the ray's range to the part between the box's two faces on each axis; an empty range
    // is a miss. Starting at 0 leaves out boxes behind the origin. From y = 5 straight down onto a
    // box spanning -1..0, the values 6 and 5 are swapped to 5..6, so the hit lies at distance 5,
    // at y = 0.
    float tMin = 0, tMax = maxDistance;
    bool hit = true;
    for (int a = 0; a < 3 && hit; ++a) {
      // A ray parallel to these faces never crosses them, and dividing by such a small component
      // would be meaningless; it can hit only if it already runs between them.
      if (std::abs(dir[a]) < 1e-9f) {
        if (origin[a] < b.min()[a] || origin[a] > b.max()[a]) hit = false;
      } else {
        float t0 = (b.min()[a] - origin[a]) / dir[a];
        float t1 = (b.max()[a] - origin[a]) / dir[a];
        if (t0 > t1) std::swap(t0, t1);
        tMin = std::max(tMin, t0);
        tMax = std::min(tMax, t1);
        if (tMin > tMax) hit = false;
      }
    }
    if (hit) hits.push_back({c, origin + dir * tMin, tMin});
  }
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance) {
  std::vector<RaycastHit> hits;
  Engine::Current().Physics().RaycastAll(origin, direction, maxDistance, hits);
  return hits;
}

int Physics::RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& hits,
                             float maxDistance) {
  Engine::Current().Physics().RaycastAll(origin, direction, maxDistance, hits);
  return static_cast<int>(hits.size());
}

}  // namespace tf
