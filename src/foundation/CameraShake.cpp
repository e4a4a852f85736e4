/*
 * Jitters an object around the local position it had at Awake. The static calls start or stop
 * routines on the registered instance, while Update measures each frame's real length, which every
 * running shake subtracts from its time left.
 */
#include "foundation/CameraShake.h"

#include "engine/Check.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"

namespace tf {

CameraShake* CameraShake::Instance() {
  return instance.Get();
}

void CameraShake::Shake(float duration, float amount) {
  CameraShake* c = Instance();
  TF_CHECK(c, "a camera shake with no camera to shake") return;
  c->StartRoutine(c->ShakeRoutine(duration, amount));
}

void CameraShake::StopShake() {
  CameraShake* c = Instance();
  TF_CHECK(c, "a camera shake with no camera to shake") return;
  c->StopAllRoutines();
}

void CameraShake::Awake() {
  instance = this;
  originalPos_ = transform().localPosition();
}

void CameraShake::Update() {
  const double t = Time::realtimeSinceStartup();
  fakeDelta = static_cast<float>(t - timeAtLastFrame);
  timeAtLastFrame = t;
}

Routine CameraShake::ShakeRoutine(float duration, float amount) {
  while (duration > 0) {
    // Offsets start from the resting place, not the last position, so shakes running together do
    // not add up: the last to write wins.
    transform().localPosition(originalPos_ + amount * Random::insideUnitSphere());
    duration -= fakeDelta;
    co_await WaitForEndOfFrame();
  }
  transform().localPosition(originalPos_);
}

}  // namespace tf
