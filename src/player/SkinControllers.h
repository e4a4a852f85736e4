// The two kinds of skin below the cube: an animated one ("Jump" and "Walk")
// and a still one; both puff landing particles when they are the one shown.
// ShadowController fades the shadow out during jumps.
#pragma once

#include "foundation/GameTypes.h"
#include "foundation/PooledObject.h"
#include "foundation/SkinData.h"
#include "platform/Animator.h"
#include "platform/Behaviour.h"
#include "platform/render/Renderers.h"

namespace tf {

// Landing particles shared by both skin kinds.
void PlayLandingParticlesOn(Behaviour& skin, PooledObject* landingParticle, float timeToDisable);

class CustomSkinController : public Behaviour {
 public:
  const char* ClassName() const override { return "CustomSkinController"; }
  static constexpr const char* JUMP_ANIMATION = "Jump";
  static constexpr const char* WALK_ANIMATION = "Walk";
  CustomSkinController();

  float timeToDisable = 1;
  Handle<Animator> animator;
  SkinData skinData;
  PooledObject* landingParticle = nullptr;

  void PlayLandingParticles() { PlayLandingParticlesOn(*this, landingParticle, timeToDisable); }

 private:
  void PlayJumpAnimation(int index);
  void HandleEndJump();
  void StopAnimation();
};

class RegularSkinController : public Behaviour {
 public:
  const char* ClassName() const override { return "RegularSkinController"; }
  RegularSkinController();
  float timeToDisable = 1;
  PooledObject* landingParticle = nullptr;
  void PlayLandingParticles() { PlayLandingParticlesOn(*this, landingParticle, timeToDisable); }
};

class ShadowController : public Behaviour {
 public:
  const char* ClassName() const override { return "ShadowController"; }
  ShadowController();
  float fadeTime = 0.2f;
  void Awake() override;
  void OnEnable() override { StartRoutine(FadeIn()); }

 private:
  Routine FadeIn();
  Routine FadeOut();
  Handle<SpriteRenderer> spriteToFade;
};

}  // namespace tf
