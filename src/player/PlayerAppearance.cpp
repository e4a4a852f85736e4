/*
 * Changes what the player looks like in answer to game and player events. Equipping a skin
 * switches its object on, a jump starts that skin's animation and fades the shadow out, and a
 * landing stops the animation, puffs particles and fades the shadow in. SkinRig works apart from
 * the events and poses its pieces every frame from the animator's state.
 */
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "foundation/BehaviourExtensions.h"
#include "foundation/GameEvents.h"
#include "foundation/PlayerEvents.h"
#include "player/PlayerController.h"
#include "player/SkinControllers.h"

namespace tf {

void PlayerController::Start() {
  startPos = transform().position();
  GameEvents::RestartGameEvent.AddListener(*this, [this](GameRestartBehaviour b) { HandleRestart(b); });
  PlayerEvents::EquipItemEvent.AddListener(*this, [this](const SkinData& s) { ChangeSkin(s); });
}

// Switches all skins off first so that only the chosen one remains. An index outside the list
// makes at() throw.
void PlayerController::ChangeSkin(const SkinData& skinData) {
  for (auto& s : skins) s->SetActive(false);
  skins.at(static_cast<size_t>(skinData.index))->SetActive(true);
}

// Continue uses the configured restartPos, Reset the position recorded in Start.
void PlayerController::HandleRestart(GameRestartBehaviour restartBehaviour) {
  if (restartBehaviour == GameRestartBehaviour::Continue) {
    transform().position(restartPos);
  } else if (restartBehaviour == GameRestartBehaviour::Reset) {
    transform().position(startPos);
  }
}

// Skins that are not shown receive the landing events too, so the activity test keeps them from
// puffing. The particle object comes from a pool and goes back after timeToDisable.
void PlayLandingParticlesOn(Behaviour& skin, PooledObject* landingParticle, float timeToDisable) {
  if (!skin.gameObject().activeInHierarchy() || !landingParticle) return;
  PooledObject& puff = landingParticle->GetPooledInstance<PooledObject>();
  puff.transform().position(skin.transform().position());
  PooledObject* p = &puff;
  BehaviourExtensions::CallWithDelay(
      skin, [p] { p->ReturnToPool(); }, timeToDisable);
}

CustomSkinController::CustomSkinController() {
  PlayerEvents::JumpEvent.AddListener(*this, [this](int i) { PlayJumpAnimation(i); });
  PlayerEvents::PlayerDeadEvent.AddListener(*this, [this](PlayerDeathType) { HandleEndJump(); });
  PlayerEvents::EndJumpEvent.AddListener(*this, [this] { HandleEndJump(); });
}

// JumpEvent carries the index of the equipped skin, so only the controller with that index plays.
void CustomSkinController::PlayJumpAnimation(int index) {
  if (index == skinData.index) animator->Play(JUMP_ANIMATION);
}

void CustomSkinController::HandleEndJump() {
  StopAnimation();
  PlayLandingParticles();
}

void CustomSkinController::StopAnimation() {
  if (!gameObject().activeInHierarchy()) return;
  // Walk is started only out of Jump, so a walk already playing is not restarted.
  if (animator->GetCurrentAnimatorStateInfo(0).IsName(JUMP_ANIMATION)) animator->Play(WALK_ANIMATION);
}

RegularSkinController::RegularSkinController() {
  PlayerEvents::EndJumpEvent.AddListener(*this, [this] { PlayLandingParticles(); });
}

void SkinRig::AddPiece(GameObject& piece, Clip clip) {
  const Transform& t = piece.transform();
  pieces_.push_back({&piece, t.localPosition(), t.localEulerAngles(), t.localScale(), std::move(clip)});
}

// Adds each clip's offset to the stored rest pose and not to the last frame's placement, so errors
// never build up. State 0 stands for no current state, and pieces with an empty handle are
// skipped.
void SkinRig::LateUpdate() {
  int state = 0;
  float seconds = static_cast<float>(Time::time());
  if (animator) {
    const Animator::State* s = animator->CurrentState();
    state = s ? s->hash : 0;
    seconds = animator->stateTime();
  }
  for (Piece& p : pieces_) {
    GameObject* piece = p.object.Get();
    if (!piece) continue;
    const Pose pose = p.clip(state, seconds);
    piece->transform().localPosition(p.position + pose.position);
    piece->transform().localEulerAngles(p.eulerAngles + pose.eulerAngles);
    piece->transform().localScale(p.scale * pose.scale);
  }
}

ShadowController::ShadowController() {
  PlayerEvents::JumpEvent.AddListener(*this, [this](int) { StartRoutine(FadeOut()); });
  PlayerEvents::EndJumpEvent.AddListener(*this, [this] { StartRoutine(FadeIn()); });
}

void ShadowController::Awake() {
  spriteToFade = GetComponent<SpriteRenderer>();
}

// Alpha is set to 0 first because the loop ends at 1: a shadow already opaque would otherwise skip
// its fade. With a fadeTime of 0.2 and frames of 0.02 s the timer gains 0.1 a frame, about ten
// frames in all.
Routine ShadowController::FadeIn() {
  const Color c = spriteToFade->color;
  spriteToFade->color.a = 0;
  float timer = 0;
  // A fade ends once it has run its course, also when the other fade has
  // written over its alpha meanwhile: else a jump taken during a fade-in
  // would leave the pair running, undoing each other every frame, for good.
  while (spriteToFade->color.a < 1 && timer < 1) {
    timer += Time::deltaTime() / fadeTime;
    spriteToFade->color = {c.r, c.g, c.b, Clamp01(timer)};
    co_await WaitForEndOfFrame();
  }
}

// Mirrors FadeIn: alpha starts from 1 so that the loop is entered, and only red, green and blue
// are taken from the saved colour.
Routine ShadowController::FadeOut() {
  const Color c = spriteToFade->color;
  spriteToFade->color.a = 1;
  float timer = 0;
  while (spriteToFade->color.a > 0 && timer < 1) {
    timer += Time::deltaTime() / fadeTime;
    spriteToFade->color = {c.r, c.g, c.b, 1 - Clamp01(timer)};
    co_await WaitForEndOfFrame();
  }
}

}  // namespace tf
