// The camera-shake service: Shake starts one more shake on the camera (all
// run side by side); StopShake stops them all where they are. Counts real
// time, so a shake ends on time whatever the game's time scale.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace tf {

class CameraShake : public Behaviour {
 public:
  const char* ClassName() const override { return "CameraShake"; }
  static void Shake(float duration, float amount);
  static void StopShake();

  void Awake() override;
  void Update() override;
  Vector3 originalPos() const { return originalPos_; }

 private:
  Routine ShakeRoutine(float duration, float amount);
  static CameraShake* Instance();  // null: none in the scene

  static inline Handle<CameraShake> instance;
  Vector3 originalPos_{0, 0, 0};
  double timeAtLastFrame = 0;
  float fakeDelta = 0;
};

}  // namespace tf
