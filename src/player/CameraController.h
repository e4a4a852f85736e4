// Moves the camera rig with the player at a fixed horizontal offset and a
// fixed height; LookAtTransform turns an object once to face a target.
#pragma once

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

namespace tf {

// Turns `t` to face `target` with the world's up direction.
void LookAt(Transform& t, const Vector3& target);

class CameraController : public Behaviour {
 public:
  const char* ClassName() const override { return "CameraController"; }
  Handle<GameObject> objectToFollow;
  void Start() override;
  void LateUpdate() override;

 private:
  Vector3 cameraDistance{0, 0, 0};
  Vector3 currentPos{0, 0, 0};
  float cachedY = 0;
};

class LookAtTransform : public Behaviour {
 public:
  const char* ClassName() const override { return "LookAtTransform"; }
  Handle<GameObject> target;
  void Start() override { LookAt(transform(), target->transform().position()); }
};

}  // namespace tf
