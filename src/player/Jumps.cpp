/*
 * Moves the player along a jump and spins or repaints its cube. A jump calls BeforeJump once, then
 * DoJump every frame with the time the previous call returned, then AfterJump. The path is applied
 * to the player object and the spin to its first child, so neither disturbs the other.
 */
#include "player/Jumps.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "engine/Random.h"
#include "engine/Time.h"
#include "foundation/MainAssets.h"
#include "player/PlayerController.h"

namespace tf {

namespace {
// The spinning styles keep the returned reference for life, so the cube must exist before they are
// built and must outlive them.
GameObject& FirstChild(GameObject& player) {
  if (player.children().empty()) throw std::logic_error("the player has no cube (first child)");
  return *player.children().front();
}
}  // namespace

// Places the player for the time passed in, then returns the time for the next frame; the first
// call with 0 therefore puts it at the start of the line. The result is not clamped, as passing 1
// tells the caller that the jump is over.
float PlaceOnJumpPath(Transform& player, const AnimationCurve& curve, const Vector3& startPos, const Vector3& endPos,
                      float lerpTime, float lerpMaxTime) {
  const float t = Clamp01(lerpTime);
  const float h = curve.Evaluate(lerpTime);
  player.position(startPos + (endPos - startPos) * t + Vector3{0, h, 0});
  return lerpTime + Time::deltaTime() / lerpMaxTime;
}

TextureChangeJump::TextureChangeJump(GameObject& player, const AnimationCurve& curve)
    : AbstractJump(player, curve),
      textures(MainAssets::I().magicCubeTextures),
      meshRenderer([&]() -> SkinnedMeshRenderer& {
        auto* pc = player.GetComponent<PlayerController>();
        if (!pc || !pc->magicCubeMesh) throw std::logic_error("the player has no magic cube mesh");
        return *pc->magicCubeMesh;
      }()) {}

void TextureChangeJump::AfterJump() {
  meshRenderer.sharedMaterial = textures.at(static_cast<size_t>(Random::Range(0, static_cast<int>(textures.size()))));
}

ForwardSpinningJump::ForwardSpinningJump(GameObject& player, const AnimationCurve& curve)
    : playerTransform(player), jumpCurve(curve), cubeReference(FirstChild(player)) {}

// A forward jump adds nothing to x, so the exact comparison holds and gives 0; a jump to the left
// changes x and gives 270.
float ForwardSpinningJump::GetJumpRotation(const Vector3& startPos, const Vector3& endPos) const {
  return static_cast<float>(startPos.x != endPos.x ? yAngles[1] : yAngles[0]);
}

void ForwardSpinningJump::BeforeJump(const Vector3& startPos, const Vector3& endPos) {
  currentYRotation = GetJumpRotation(startPos, endPos);
}

float ForwardSpinningJump::DoJump(const Vector3& startPos, const Vector3& endPos, float lerpTime, float lerpMaxTime) {
  const float pitch = 270.0f * Clamp01(lerpTime);
  const float next = PlaceOnJumpPath(playerTransform.transform(), jumpCurve, startPos, endPos, lerpTime, lerpMaxTime);
  cubeReference.transform().localEulerAngles({pitch, currentYRotation, 0});
  return next;
}

void ForwardSpinningJump::AfterJump() {
  cubeReference.transform().localEulerAngles({0, currentYRotation, 0});
}

SideSpinningJump::SideSpinningJump(GameObject& player, const AnimationCurve& curve)
    : playerTransform(player), jumpCurve(curve), cubeReference(FirstChild(player)) {}

void SideSpinningJump::BeforeJump(const Vector3&, const Vector3&) {
  const int base = static_cast<int>(cubeReference.transform().localEulerAngles().y);  // [0, 360), truncated
  int best = yAngles[0];
  for (int entry : yAngles) {
    // A heading truncated to 269 still finds 270, being 1 away from it and 269 away from 0. On a
    // tie the earlier entry stays.
    if (std::abs(base - entry) < std::abs(base - best)) best = entry;
  }
  currentYRotation = static_cast<float>(best);
}

float SideSpinningJump::DoJump(const Vector3& startPos, const Vector3& endPos, float lerpTime, float lerpMaxTime) {
  const float yaw = 360.0f * Clamp01(lerpTime);
  const float next = PlaceOnJumpPath(playerTransform.transform(), jumpCurve, startPos, endPos, lerpTime, lerpMaxTime);
  // The yaw runs from 0 and leaves out the heading, so AfterJump has to put back the one
  // BeforeJump saved.
  cubeReference.transform().localEulerAngles({0, yaw, 0});
  return next;
}

void SideSpinningJump::AfterJump() {
  cubeReference.transform().localEulerAngles({0, currentYRotation, 0});
}

}  // namespace tf
