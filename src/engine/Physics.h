// Box colliders, trigger colliders, a body marker and ray casts. Only what
// the game needs: trigger contacts between a body's colliders and the other
// colliders (OnTriggerEnter, once when the overlap begins), and ray casts
// that return every solid collider hit, nearest first (triggers are met
// through contacts only).
//
// A broad phase keeps every collider in a grid of cells by the place of its
// object, so that a frame tests a body only against the colliders near it
// and a ray only against those along it, however many colliders the scene
// holds. Placements report themselves (Transform): a collider is placed
// again only when its object or a parent has moved, or when it wakes (an
// inactive object's colliders are left where they were). A collider's `center`
// and `size` are read when it is placed: at the first physics step after it
// is added and whenever its object moves.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace tf {

class GameObject;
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

  Collider* AsCollider() override { return this; }

  virtual Bounds bounds() const = 0;
  // Radius of a sphere about the object's position that holds the collider
  // whatever the object's own rotation, before any scaling.
  virtual float localReach() const = 0;
  // The body this collider belongs to: a Rigidbody on its object or above.
  Rigidbody* attachedRigidbody() const;
  bool Live() const;  // enabled and its object active in the scene

 private:
  friend class PhysicsWorld;
  int proxy_ = -1;  // its entry in the broad phase
};

class BoxCollider : public Collider {
 public:
  const char* ClassName() const override { return "BoxCollider"; }
  Vector3 center{0, 0, 0};
  Vector3 size{1, 1, 1};
  Bounds bounds() const override;
  float localReach() const override;
};

// Marks the object as a physics body (the player): its colliders meet the
// other colliders' triggers.
class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;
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
  void Register(Collider& c);
  void Unregister(Collider& c);
  void Register(Rigidbody& rb);
  void Unregister(Rigidbody& rb);
  // An object with colliders on it or below has moved (or changed parent).
  void ObjectMoved(GameObject& object);
  // A parent changed somewhere: which body a collider belongs to may too.
  void HierarchyChanged() { ++epoch_; }

  // Step 3: contacts that began since the last frame -> OnTriggerEnter.
  void DeliverTriggerContacts();
  void RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, std::vector<RaycastHit>& hits);

  // Colliders that the last contact step tested against a body (exactly,
  // after the grid): a measure of the broad phase, for tests.
  int lastPairsTested() const { return pairsTested_; }

 private:
  static constexpr float CELL = 8;
  // Colliders that reach further than this from their object's position
  // are tested against every query instead of being kept in a cell.
  static constexpr float SMALL_REACH = 5;
  static constexpr int LARGE = -2;
  static constexpr int UNPLACED = -1;

  struct Proxy {
    Collider* collider = nullptr;
    std::uint64_t order = 0;  // registration order: contacts and equal hits keep it
    int bucket = UNPLACED;
    int prev = -1;
    int next = -1;
    int cell[3] = {0, 0, 0};
    Vector3 at{0, 0, 0};  // the object's position when last placed
    float reach = 0;
    std::uint32_t visited = 0;  // the query that last met it
    std::uint64_t bodyEpoch = ~std::uint64_t{0};
    Rigidbody* body = nullptr;  // cached attachedRigidbody, valid for bodyEpoch
  };
  struct Body {
    Rigidbody* rigidbody = nullptr;
    std::uint64_t epoch = ~std::uint64_t{0};
    std::vector<Collider*> colliders;
  };
  struct Contact {
    int body;
    int other;
    bool operator==(const Contact&) const = default;
  };
  struct Began {
    Handle<Collider> body;
    Handle<Collider> other;
    std::uint64_t bodyOrder;
    std::uint64_t otherOrder;
  };

  void Sync();
  void Place(GameObject& object);
  // `parentStretch`: the largest scale factor of each level above, multiplied,
  // which bounds how far the placement can stretch a distance.
  void Place(GameObject& object, float parentStretch);
  void Place(Proxy& p, const Vector3& at, float reach);
  void Link(int index, int bucket);
  void Unlink(int index);
  int& Head(int bucket) { return bucket == LARGE ? large_ : heads_[static_cast<size_t>(bucket)]; }
  int BucketOf(const int cell[3]) const;
  void Rehash(size_t buckets);
  Rigidbody* BodyOf(Proxy& p);
  const std::vector<Collider*>& CollidersOf(Body& body);
  void CollectColliders(GameObject& object, Rigidbody& rb, std::vector<Collider*>& out);
  template <class F>
  void ForEachNear(const Bounds& area, F&& visit);

  std::vector<Proxy> proxies_;
  std::vector<int> heads_;
  int large_ = -1;
  std::uint64_t nextOrder_ = 0;
  std::uint32_t query_ = 0;
  std::uint64_t epoch_ = 0;
  std::vector<Handle<GameObject>> moved_;
  std::vector<Body> bodies_;
  std::vector<Contact> contacts_;
  std::vector<Contact> current_;
  std::vector<Began> began_;
  int pairsTested_ = 0;
};

class Physics {
 public:
  // Every collider hit along the ray within maxDistance, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance = 1e30f);
  // The same into a caller-kept buffer (no allocation once it has grown).
  static int RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& hits,
                             float maxDistance = 1e30f);
};

}  // namespace tf
