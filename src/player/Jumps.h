// The four jump styles. Each frame of a jump the style places the player on
// the jump path (a straight line lifted by the jump curve) and may rotate
// the cube or change the magic cube's material.
#pragma once

#include <memory>
#include <vector>

#include "engine/Assets.h"
#include "engine/Curves.h"
#include "engine/GameObject.h"
#include "engine/render/Renderers.h"

namespace tf {

class IJump {
 public:
  virtual ~IJump() = default;
  // Places the player for `lerpTime` and returns it advanced by one frame.
  virtual float DoJump(const Vector3& startPos, const Vector3& endPos, float lerpTime, float lerpMaxTime) = 0;
  virtual void BeforeJump(const Vector3& startPos, const Vector3& endPos) = 0;
  virtual void AfterJump() = 0;
};

// The common placement, shared by every style.
float PlaceOnJumpPath(Transform& player, const AnimationCurve& curve, const Vector3& startPos, const Vector3& endPos,
                      float lerpTime, float lerpMaxTime);

class AbstractJump : public IJump {
 public:
  AbstractJump(GameObject& player, const AnimationCurve& curve) : playerTransform(player), jumpCurve(curve) {}
  float DoJump(const Vector3& startPos, const Vector3& endPos, float lerpTime, float lerpMaxTime) override {
    return PlaceOnJumpPath(playerTransform.transform(), jumpCurve, startPos, endPos, lerpTime, lerpMaxTime);
  }

 protected:
  GameObject& playerTransform;
  const AnimationCurve& jumpCurve;
};

class RegularJump : public AbstractJump {
 public:
  using AbstractJump::AbstractJump;
  void BeforeJump(const Vector3&, const Vector3&) override {}
  void AfterJump() override {}
};

class TextureChangeJump : public AbstractJump {
 public:
  TextureChangeJump(GameObject& player, const AnimationCurve& curve);
  void BeforeJump(const Vector3&, const Vector3&) override {}
  void AfterJump() override;

 private:
  const std::vector<std::shared_ptr<Material>>& textures;
  SkinnedMeshRenderer& meshRenderer;
};

// Rolls the cube forward three quarters of a turn, keeping its heading.
class ForwardSpinningJump : public IJump {
 public:
  ForwardSpinningJump(GameObject& playerTransform, const AnimationCurve& jumpCurve);
  float DoJump(const Vector3& startPos, const Vector3& endPos, float lerpTime, float lerpMaxTime) override;
  void BeforeJump(const Vector3& startPos, const Vector3& endPos) override;
  void AfterJump() override;
  float currentYRotation = 0;

 private:
  float GetJumpRotation(const Vector3& startPos, const Vector3& endPos) const;
  GameObject& playerTransform;
  const AnimationCurve& jumpCurve;
  GameObject& cubeReference;
  const std::vector<int> yAngles{0, 270};
};

// Spins the cube one full turn about the vertical axis.
class SideSpinningJump : public IJump {
 public:
  SideSpinningJump(GameObject& playerTransform, const AnimationCurve& jumpCurve);
  float DoJump(const Vector3& startPos, const Vector3& endPos, float lerpTime, float lerpMaxTime) override;
  void BeforeJump(const Vector3& startPos, const Vector3& endPos) override;
  void AfterJump() override;
  float currentYRotation = 0;

 private:
  GameObject& playerTransform;
  const AnimationCurve& jumpCurve;
  GameObject& cubeReference;
  const std::vector<int> yAngles{0, 270};
};

}  // namespace tf
