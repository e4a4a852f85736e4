#include "interface/GradientUtils.h"

#include <algorithm>
#include <vector>

namespace tf {

Gradient GradientUtils::Lerp(const Gradient& a, const Gradient& b, float t, bool noAlpha, bool noColor) {
  std::vector<float> times;
  auto add = [&times](float time) {
    if (std::find(times.begin(), times.end(), time) == times.end()) times.push_back(time);
  };
  if (!noColor) {
    for (const auto& k : a.colorKeys()) add(k.time);
    for (const auto& k : b.colorKeys()) add(k.time);
  }
  if (!noAlpha) {
    for (const auto& k : a.alphaKeys()) add(k.time);
    for (const auto& k : b.alphaKeys()) add(k.time);
  }
  const float f = std::clamp(t, 0.0f, 1.0f);
  std::vector<GradientColorKey> colours;
  std::vector<GradientAlphaKey> alphas;
  colours.reserve(times.size());
  alphas.reserve(times.size());
  for (float time : times) {
    const Color x = a.Evaluate(time), y = b.Evaluate(time);
    const Color c{x.r + (y.r - x.r) * f, x.g + (y.g - x.g) * f, x.b + (y.b - x.b) * f, x.a + (y.a - x.a) * f};
    colours.push_back({c, time});
    alphas.push_back({c.a, time});
  }
  return Gradient(std::move(colours), std::move(alphas));
}

}  // namespace tf
