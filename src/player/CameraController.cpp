#include "player/CameraController.h"

#include <glm/gtc/matrix_transform.hpp>

namespace tf {

void LookAt(Transform& t, const Vector3& target) {
  const Vector3 from = t.position();
  const Vector3 dir = target - from;
  if (glm::length(dir) < 1e-6f) return;
  // The object's +z axis faces the target, y stays as close to up as it can.
  const glm::mat4 view = glm::lookAt(from, from - dir, Vector3{0, 1, 0});
  t.rotation(glm::quat_cast(glm::inverse(glm::mat3(view))));
}

void CameraController::Start() {
  currentPos = transform().localPosition();
  cachedY = currentPos.y;
  LookAt(transform(), objectToFollow->transform().localPosition());
  cameraDistance = currentPos - objectToFollow->transform().position();
}

// After every update, so the rig follows the cube's position of this frame.
void CameraController::LateUpdate() {
  const Vector3 p = objectToFollow->transform().position();
  currentPos = {p.x + cameraDistance.x, cachedY, p.z + cameraDistance.z};
  transform().localPosition(currentPos);
}

}  // namespace tf
