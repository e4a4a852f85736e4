// Placement of a game object: local position, rotation and scale relative to
// the parent, and the world placement derived from the parent chain. The
// world matrix (and its inverse) is kept once worked out, until this object
// or one above it changes: a change marks the subtree below, so reading a
// resting object's place costs no matrix products. A placement with
// colliders on it or below reports its changes to the physics (once a
// frame), which keeps its broad phase in step.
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
    Changed(true);
  }
  Quaternion localRotation() const { return localRotation_; }
  void localRotation(const Quaternion& q) {
    localRotation_ = q;
    Changed(false);
  }
  Vector3 localEulerAngles() const { return EulerFromQuaternion(localRotation_); }
  void localEulerAngles(const Vector3& degrees) { localRotation(QuaternionFromEuler(degrees)); }
  Vector3 localScale() const { return localScale_; }
  void localScale(const Vector3& s) {
    localScale_ = s;
    Changed(true);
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
  const glm::mat4& localToWorldMatrix() const;
  glm::mat4 localMatrix() const;  // relative to the parent
  const glm::mat4& worldToLocalMatrix() const;

 private:
  friend class Collider;
  friend class GameObject;
  friend class PhysicsWorld;
  friend class Scene;

  void Changed(bool ownPosition) {
    if (worldKept_) Invalidate();
    Moved(ownPosition);
  }
  // A turn in place moves what hangs below, not the object's own position.
  void Moved(bool ownPosition) {
    if (colliders_ != 0) ReportMove(ownPosition);
  }
  void ReportMove(bool ownPosition);
  // Forgets the kept matrices here and below (a new parent, a change). A
  // matrix below is kept only while the ones above are, so the walk stops
  // where nothing is kept.
  void Invalidate();

  GameObject& owner_;
  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};
  std::uint32_t colliders_ = 0;     // on this object and below
  std::uint32_t ownColliders_ = 0;  // on this object
  bool moveReported_ = false;       // since the physics last placed them
  mutable bool worldKept_ = false;
  mutable bool inverseKept_ = false;
  mutable glm::mat4 world_{1.0f};
  mutable glm::mat4 inverse_{1.0f};
};

}  // namespace tf
