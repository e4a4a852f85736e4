// Placement of a game object: local position, rotation and scale relative to
// the parent, and the world placement derived from the parent chain. A
// placement with colliders on it or below reports its changes to the
// physics (once a frame), which keeps its broad phase in step.
#pragma once

#include <cstdint>

#include "engine/Math.h"

namespace tf {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  GameObject& gameObject() const { return owner_; }
  Transform* parent() const;
  int childCount() const;
  Transform& GetChild(int index) const;
  void SetParent(Transform* parent, bool worldPositionStays = true);

  Vector3 localPosition() const { return localPosition_; }
  void localPosition(const Vector3& p) {
    localPosition_ = p;
    Moved(true);
  }
  Quaternion localRotation() const { return localRotation_; }
  void localRotation(const Quaternion& q) {
    localRotation_ = q;
    Moved(false);
  }
  Vector3 localEulerAngles() const { return EulerFromQuaternion(localRotation_); }
  void localEulerAngles(const Vector3& degrees) { localRotation(QuaternionFromEuler(degrees)); }
  Vector3 localScale() const { return localScale_; }
  void localScale(const Vector3& s) {
    localScale_ = s;
    Moved(true);
  }

  Vector3 position() const;
  void position(const Vector3& world);
  Quaternion rotation() const;
  void rotation(const Quaternion& world);
  Vector3 eulerAngles() const { return EulerFromQuaternion(rotation()); }
  void eulerAngles(const Vector3& degrees) { rotation(QuaternionFromEuler(degrees)); }
  Vector3 lossyScale() const;

  Vector3 forward() const { return rotation() * Vector3{0, 0, 1}; }
  // Moves by a world-space offset.
  void Translate(const Vector3& worldOffset) { position(position() + worldOffset); }
  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  glm::mat4 localToWorldMatrix() const;
  glm::mat4 localMatrix() const;  // relative to the parent

 private:
  friend class Collider;
  friend class GameObject;
  friend class PhysicsWorld;

  // A turn in place moves what hangs below, not the object's own position.
  void Moved(bool ownPosition) {
    if (colliders_ != 0) ReportMove(ownPosition);
  }
  void ReportMove(bool ownPosition);

  GameObject& owner_;
  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};
  std::uint32_t colliders_ = 0;     // on this object and below
  std::uint32_t ownColliders_ = 0;  // on this object
  bool moveReported_ = false;       // since the physics last placed them
};

}  // namespace tf
