// Box colliders, trigger colliders, a body marker and ray casts. Only what
// the game needs: trigger contacts between a body's colliders and the other
// colliders (OnTriggerEnter, once when the overlap begins), and ray casts
// that return every solid collider hit, nearest first (triggers are met
// through contacts only).
#pragma once

#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace tf {

class Rigidbody;

struct Bounds {
  Vector3 center{0, 0, 0};
  Vector3 extents{0, 0, 0};  // half the size
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  bool Intersects(const Bounds& o) const;
};

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;
  const char* ClassName() const override { return "Collider"; }

  bool isTrigger = false;
  bool enabled = true;

  virtual Bounds bounds() const = 0;
  // The body this collider belongs to: a Rigidbody on its object or above.
  Rigidbody* attachedRigidbody() const;
  bool Live() const;  // enabled and its object active in the scene
};

class BoxCollider : public Collider {
 public:
  const char* ClassName() const override { return "BoxCollider"; }
  Vector3 center{0, 0, 0};
  Vector3 size{1, 1, 1};
  Bounds bounds() const override;
};

// Marks the object as a physics body (the player): its colliders meet the
// other colliders' triggers.
class Rigidbody : public Component {
 public:
  const char* ClassName() const override { return "Rigidbody"; }
  bool isKinematic = true;
};

struct RaycastHit {
  Collider* collider = nullptr;
  Vector3 point{0, 0, 0};
  float distance = 0;
  Transform& transform() const;
};

class PhysicsWorld {
 public:
  PhysicsWorld();
  void Register(Collider& c) { colliders_.push_back(&c); }
  void Unregister(Collider& c);

  // Step 3: contacts that began since the last frame -> OnTriggerEnter.
  void DeliverTriggerContacts();
  void RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                  std::vector<RaycastHit>& hits) const;

 private:
  struct Contact {
    int body;
    int other;
    bool operator==(const Contact&) const = default;
  };
  std::vector<Collider*> colliders_;
  std::vector<Contact> contacts_;
  std::vector<Contact> current_;
  std::vector<std::pair<Collider*, Collider*>> began_;
};

class Physics {
 public:
  // Every collider hit along the ray within maxDistance, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance = 1e30f);
  // The same into a caller-kept buffer (no allocation once it has grown).
  static int RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& hits,
                             float maxDistance = 1e30f);
};

}  // namespace tf
