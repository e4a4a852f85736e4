/*
 * Blends colours and numbers with a clamped factor, and converts between Euler angles in degrees
 * and quaternions.
 */
#include "engine/Math.h"

#include <algorithm>
#include <cmath>
#include <glm/gtx/euler_angles.hpp>

namespace tf {

Color Color::Lerp(const Color& a, const Color& b, float t) {
  t = Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Quaternion QuaternionFromEuler(const Vector3& degrees) {
  const Vector3 r = glm::radians(degrees);
  // The matrix is Y * X * Z, so a vector meets the Z turn first.
  return glm::quat_cast(glm::eulerAngleYXZ(r.y, r.x, r.z));
}

Vector3 EulerFromQuaternion(const Quaternion& q) {
  float y = 0, x = 0, z = 0;
  glm::extractEulerAngleYXZ(glm::mat4_cast(q), y, x, z);
  auto wrap = [](float deg) {
    // fmod keeps the sign: -450 gives -90, which the next line lifts to 270.
    float w = std::fmod(deg, 360.0f);
    if (w < 0) w += 360.0f;
    // Snap values within rounding of a whole turn back to 0.
    if (360.0f - w < 1e-4f) w = 0;
    return w;
  };
  return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}

}  // namespace tf
