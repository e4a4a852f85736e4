/*
 * Turns contact with a gem into score and wallet events with sound, shake and vibration, and
 * contact with a spike into the player's death. A gem announces the pick-up at once, but bursts
 * and switches itself off only after a short delay. Its spin is a routine that ends when the gem
 * goes inactive and starts anew in OnEnable.
 */
#include "level/PickUps.h"

#include "device/InGameSoundManager.h"
#include "device/VibrationUtils.h"
#include "engine/GameObject.h"
#include "foundation/BehaviourExtensions.h"
#include "foundation/CameraShake.h"
#include "foundation/GameEvents.h"
#include "foundation/MainAssets.h"
#include "foundation/PlayerEvents.h"
#include "foundation/StoreEvents.h"

namespace tf {

Routine PickUpController::SpinningRoutine() {
  // A frame's turn, worked out again only if the speed of the spin changes.
  float turnOf = rotation;
  Quaternion turn = QuaternionFromEuler({0, rotation, 0});
  while (gameObject().activeInHierarchy()) {
    if (rotation != turnOf) {
      turnOf = rotation;
      turn = QuaternionFromEuler({0, rotation, 0});
    }
    // Multiplying on the right turns the gem about its own axis. The step is per frame: 3 degrees
    // at 60 frames makes 180 degrees a second.
    transform().localRotation(transform().localRotation() * turn);
    co_await WaitForEndOfFrame();
  }
}

void PickUpController::OnTriggerEnter(Collider&) {
  BehaviourExtensions::CallWithDelay(
      *this, [this] { Explode(); }, explosionDelay);
  GameEvents::AddScoreEvent.Invoke(AddScoreData(type, gemsDelta));
  StoreEvents::UpdateGemsEvent.Invoke(UpdateGemsData(gemsDelta, static_cast<int>(type)));
  VibrationUtils::Vibrate(phoneVibrationTime, -1, false);
  CameraShake::Shake(jumpScreenShakeTime, jumpScreenShakeMagnitude);
  HandleJewelSound();
}

void PickUpController::HandleJewelSound() {
  const SoundSettings& volumes = *MainAssets::I().soundSettings;
  switch (type) {
    case JewelType::Ruby: InGameSoundManager::PlaySound(Sound::PickRuby, volumes.pickRuby); break;
    case JewelType::Diamond: InGameSoundManager::PlaySound(Sound::PickDiamond, volumes.pickDiamond); break;
    default: break;
  }
}

void PickUpController::Explode() {
  PooledObject& effect = explosionParticle->GetPooledInstance<PooledObject>();
  effect.transform().position(transform().position());
  PooledObject* e = &effect;
  // The wait belongs to the effect, since the gem is switched off right below, long before the
  // five seconds end.
  BehaviourExtensions::CallWithDelay(
      effect, [e] { e->ReturnToPool(); }, TIME_TO_DISABLE);
  gameObject().SetActive(false);
}

void SpikeController::OnTriggerEnter(Collider& other) {
  if (other.gameObject().CompareTag("Player")) PlayerEvents::PlayerDeadEvent.Invoke(PlayerDeathType::Spike);
}

}  // namespace tf
