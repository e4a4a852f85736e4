/*
 * Blends two gradients by collecting their key times, sampling both at each time and mixing the
 * samples; the private Lerp wraps Blend for callers that want a new gradient.
 */
#include "interface/GradientUtils.h"

#include <algorithm>
#include <vector>

namespace tf {

Gradient GradientUtils::Lerp(const Gradient& a, const Gradient& b, float t, bool noAlpha, bool noColor) {
  Gradient blended;
  Blend(a, b, t, noAlpha, noColor, blended);
  return blended;
}

void GradientUtils::Blend(const Gradient& a, const Gradient& b, float t, bool noAlpha, bool noColor, Gradient& out) {
  // Writing into a gradient that is still being sampled would spoil the blend, so the result is
  // built in a separate one and then assigned.
  if (&out == &a || &out == &b) {
    out = Lerp(a, b, t, noAlpha, noColor);
    return;
  }
  const float f = std::clamp(t, 0.0f, 1.0f);
  out.RebuildKeys([&](std::vector<GradientColorKey>& colours, std::vector<GradientAlphaKey>& alphas) {
    // The union of the key times, first seen first, kept in the colour keys.
    auto add = [&colours](float time) {
      for (const auto& k : colours) {
        // Exact comparison: colour times 0, 1 and alpha times 0, 0.5, 1 give 0, 1, 0.5, in that
        // order.
        if (k.time == time) return;
      }
      colours.push_back({Color{}, time});
    };
    if (!noColor) {
      for (const auto& k : a.colorKeys()) add(k.time);
      for (const auto& k : b.colorKeys()) add(k.time);
    }
    if (!noAlpha) {
      for (const auto& k : a.alphaKeys()) add(k.time);
      for (const auto& k : b.alphaKeys()) add(k.time);
    }
    for (auto& key : colours) {
      const Color x = a.Evaluate(key.time), y = b.Evaluate(key.time);
      // Red 0.2 and 0.6 at f 0.25 give 0.3.
      key.color = {x.r + (y.r - x.r) * f, x.g + (y.g - x.g) * f, x.b + (y.b - x.b) * f, x.a + (y.a - x.a) * f};
      alphas.push_back({key.color.a, key.time});
    }
  });
}

}  // namespace tf
