// The two kinds of skin below the cube: an animated one ("Jump" and "Walk")
// and a still one; both puff landing particles when they are the one shown.
// SkinRig moves a skin's pieces as its animation plays. ShadowController
// fades the shadow out during jumps.
#pragma once

#include <vector>

#include "engine/Animator.h"
#include "engine/Behaviour.h"
#include "engine/Function.h"
#include "engine/render/Renderers.h"
#include "foundation/GameTypes.h"
#include "foundation/PooledObject.h"
#include "foundation/SkinData.h"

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

// Moves the pieces of a skin as its clips say, the way a skinned clip moves
// bones: every frame each piece takes its rest pose plus the offset its clip
// gives for the animator's current state and the seconds spent in it. A
// rig without an animator is posed by game time (an idle shimmer).
class SkinRig : public Behaviour {
 public:
  const char* ClassName() const override { return "SkinRig"; }
  struct Pose {
    Vector3 position{0, 0, 0};     // added to the rest position
    Vector3 eulerAngles{0, 0, 0};  // added to the rest angles, degrees
    Vector3 scale{1, 1, 1};        // times the rest scale
  };
  using Clip = Function<Pose(int stateHash, float seconds)>;

  Handle<Animator> animator;
  // `piece`'s local placement now is its rest pose.
  void AddPiece(GameObject& piece, Clip clip);
  void LateUpdate() override;

 private:
  struct Piece {
    Handle<GameObject> object;
    Vector3 position, eulerAngles, scale;
    Clip clip;
  };
  std::vector<Piece> pieces_;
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
