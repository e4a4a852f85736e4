// AnimationCurve (Hermite keyframes) and Gradient (colour and alpha keys,
// blended), as authored values are evaluated.
#pragma once

#include <vector>

#include "engine/Math.h"

namespace tf {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  float Evaluate(float time) const;  // clamped to the first and last key
  const std::vector<Keyframe>& keys() const { return keys_; }

 private:
  std::vector<Keyframe> keys_;
};

struct GradientColorKey {
  Color color;
  float time = 0;
};
struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
};

class Gradient {
 public:
  Gradient() = default;
  Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  Color Evaluate(float time) const;
  const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }
  void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  // Rebuilds the keys in their own storage (no allocation once it has held
  // as many): `fill(colorKeys, alphaKeys)` appends to the emptied lists, which
  // are then sorted by time.
  template <class Fill>
  void RebuildKeys(Fill&& fill) {
    colorKeys_.clear();
    alphaKeys_.clear();
    fill(colorKeys_, alphaKeys_);
    SortKeys();
  }

 private:
  void SortKeys();
  std::vector<GradientColorKey> colorKeys_{{Color{1, 1, 1, 1}, 0}, {Color{1, 1, 1, 1}, 1}};
  std::vector<GradientAlphaKey> alphaKeys_{{1, 0}, {1, 1}};
};

}  // namespace tf
