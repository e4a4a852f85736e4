// A gem that spins above its tile and bursts when touched, and a spike that
// kills the player on contact.
#pragma once

#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/Physics.h"
#include "foundation/GameTypes.h"
#include "foundation/PooledObject.h"

namespace tf {

class PickUpController : public Behaviour {
 public:
  const char* ClassName() const override { return "PickUpController"; }
  static constexpr float TIME_TO_DISABLE = 5;

  int gemsDelta = 1;
  float rotation = 3;  // degrees per frame
  float explosionDelay = 0.05f;
  float jumpScreenShakeTime = 0.08f;
  float jumpScreenShakeMagnitude = 0.08f;
  std::int64_t phoneVibrationTime = 30;
  PooledObject* explosionParticle = nullptr;
  JewelType type = JewelType::Diamond;

  void OnEnable() override { StartRoutine(SpinningRoutine()); }
  void OnTriggerEnter(Collider& other) override;

 private:
  Routine SpinningRoutine();
  void Explode();
  void HandleJewelSound();
};

class SpikeController : public Behaviour {
 public:
  const char* ClassName() const override { return "SpikeController"; }
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace tf
