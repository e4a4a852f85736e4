// Gradients part way between two gradients: both sampled at the union of
// their key times (first seen first) and the samples blended.
#pragma once

#include "engine/Curves.h"

namespace tf {

class GradientUtils {
 public:
  static Gradient Lerp(const Gradient& a, const Gradient& b, float t) { return Lerp(a, b, t, false, false); }
  // Only the colour keys' times are sampled.
  static Gradient LerpNoAlpha(const Gradient& a, const Gradient& b, float t) { return Lerp(a, b, t, true, false); }
  // Only the alpha keys' times are sampled.
  static Gradient LerpNoColor(const Gradient& a, const Gradient& b, float t) { return Lerp(a, b, t, false, true); }
  // The blend of Lerp written into `out` in its own storage: a blend redone
  // every frame allocates nothing once `out` has held as many keys.
  static void Lerp(const Gradient& a, const Gradient& b, float t, Gradient& out) { Blend(a, b, t, false, false, out); }

 private:
  static Gradient Lerp(const Gradient& a, const Gradient& b, float t, bool noAlpha, bool noColor);
  static void Blend(const Gradient& a, const Gradient& b, float t, bool noAlpha, bool noColor, Gradient& out);
};

}  // namespace tf
