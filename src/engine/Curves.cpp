/*
 * Evaluates authored keyframes at a given time. Both classes sort their keys by time on receiving
 * them, and evaluation relies on that order to find the two keys around the time. A curve joins
 * them with a cubic Hermite segment; a gradient blends colour and alpha from separate lists and
 * then combines the results. Times outside the keys take the value of the nearer end key.
 */
#include "engine/Curves.h"

#include <algorithm>

#include "engine/Sort.h"

namespace tf {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  SortBy(keys_, [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Both keys use the line's slope as tangent, which makes the cubic straight: Linear(0, 10, 2,
  // 30) has slope 10 and gives 20 at time 1. Equal times would divide by zero, so they get slope
  // 0.
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
  return AnimationCurve({{t0, v0, 0, slope}, {t1, v1, slope, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // The early returns leave a time between the end keys, so hi is neither begin nor end. With
  // a.time <= time < b.time, dt stays above 0 even where keys share a time.
  auto hi = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *hi;
  const Keyframe& a = *(hi - 1);
  const float dt = b.time - a.time;
  const float t = (time - a.time) / dt;
  const float t2 = t * t, t3 = t2 * t;
  const float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  colorKeys_ = std::move(colorKeys);
  alphaKeys_ = std::move(alphaKeys);
  SortKeys();
}

void Gradient::SortKeys() {
  SortBy(colorKeys_, [](const auto& a, const auto& b) { return a.time < b.time; });
  SortBy(alphaKeys_, [](const auto& a, const auto& b) { return a.time < b.time; });
}

namespace {
// The list must not be empty: its ends are read before any test.
template <class Key, class Get, class Mix>
auto Blend(const std::vector<Key>& keys, float time, Get get, Mix mix) {
  if (time <= keys.front().time) return get(keys.front());
  if (time >= keys.back().time) return get(keys.back());
  for (size_t i = 1; i < keys.size(); ++i) {
    if (time <= keys[i].time) {
      const float span = keys[i].time - keys[i - 1].time;
      const float t = span > 0 ? (time - keys[i - 1].time) / span : 1;
      return mix(get(keys[i - 1]), get(keys[i]), t);
    }
  }
  return get(keys.back());
}
}  // namespace

Color Gradient::Evaluate(float time) const {
  Color c = colorKeys_.empty() ? Color{}
                               : Blend(
                                     colorKeys_, time, [](const GradientColorKey& k) { return k.color; },
                                     [](Color a, Color b, float t) { return Color::Lerp(a, b, t); });
  // Alpha comes from its own keys and replaces any alpha the colour keys carried.
  c.a = alphaKeys_.empty() ? 1
                           : Blend(
                                 alphaKeys_, time, [](const GradientAlphaKey& k) { return k.alpha; },
                                 [](float a, float b, float t) { return a + (b - a) * t; });
  return c;
}

}  // namespace tf
