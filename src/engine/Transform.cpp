/*
 * Derives world placement from local values by walking up the parent chain, and turns world values
 * set by a caller back into local ones. The hierarchy itself belongs to the game objects; parent
 * and children are asked of the owner each time. Matrices are built when first read and kept, so
 * whatever changes a local value must go through Changed, which drops them and tells the physics.
 */
#include "engine/Transform.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace tf {

Transform* Transform::parent() const {
  GameObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

int Transform::childCount() const {
  return static_cast<int>(owner_.children().size());
}

Transform& Transform::GetChild(int index) const {
  const auto& kids = owner_.children();
  if (index < 0 || index >= static_cast<int>(kids.size()))
    throw std::out_of_range("Transform child index out of bounds");
  return kids[static_cast<size_t>(index)]->transform();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  owner_.SetParent(parent ? &parent->gameObject() : nullptr, worldPositionStays);
}

glm::mat4 Transform::localMatrix() const {
  // Translation x rotation x scale, built directly.
  glm::mat4 m = glm::mat4_cast(localRotation_);
  // Scaling the rotation's columns equals multiplying by a scale matrix on the right: scale
  // applies first, along the object's own axes.
  m[0] *= localScale_.x;
  m[1] *= localScale_.y;
  m[2] *= localScale_.z;
  m[3] = glm::vec4(localPosition_, 1.0f);
  return m;
}

const glm::mat4& Transform::localToWorldMatrix() const {
  if (!worldKept_) {
    const glm::mat4 local = localMatrix();
    if (const Transform* p = parent()) {
      // Asking the parent first makes every matrix above kept before this one is, which Invalidate
      // relies on to stop early.
      world_ = p->localToWorldMatrix() * local;
    } else {
      world_ = local;
    }
    worldKept_ = true;
  }
  return world_;
}

const glm::mat4& Transform::worldToLocalMatrix() const {
  if (!inverseKept_ || !worldKept_) {
    inverse_ = glm::inverse(localToWorldMatrix());
    inverseKept_ = true;
  }
  return inverse_;
}

void Transform::Invalidate() {
  worldKept_ = false;
  inverseKept_ = false;
  for (const auto& child : owner_.children()) {
    // A child with no kept matrix has none kept below it either, so its whole subtree can be
    // skipped.
    if (child->transform().worldKept_) child->transform().Invalidate();
  }
}

Vector3 Transform::position() const {
  // Needs only the parent's matrix; this object's own is neither read nor built.
  if (const Transform* p = parent()) return p->TransformPoint(localPosition_);
  return localPosition_;
}

void Transform::position(const Vector3& world) {
  if (const Transform* p = parent()) {
    localPosition_ = p->InverseTransformPoint(world);
  } else {
    localPosition_ = world;
  }
  Changed(true);
}

Quaternion Transform::rotation() const {
  if (const Transform* p = parent()) return p->rotation() * localRotation_;
  return localRotation_;
}

void Transform::rotation(const Quaternion& world) {
  if (const Transform* p = parent()) {
    // Undoes the parent's turn on the left, so that rotation(), parent times local, gives `world`
    // back.
    localRotation_ = glm::inverse(p->rotation()) * world;
  } else {
    localRotation_ = world;
  }
  Changed(false);
}

void Transform::ReportMove(bool ownPosition) {
  if (moveReported_) return;
  // The colliders here are placed by the object's position, which a turn in
  // place leaves where it was.
  if (!ownPosition && colliders_ == ownColliders_) return;
  if (!Engine::HasCurrent()) return;
  // Set only once an engine is there to be told, so a move made without one does not silence later
  // reports.
  moveReported_ = true;
  Engine::Current().Physics().ObjectMoved(owner_);
}

Vector3 Transform::lossyScale() const {
  // A product per axis that leaves rotations in the chain out of account.
  if (const Transform* p = parent()) return p->lossyScale() * localScale_;
  return localScale_;
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
  return Vector3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  return Vector3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}

}  // namespace tf
