/*
 * Works out a canvas's scale from the ratios of screen size to reference size.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

namespace tf {

float CanvasScaler::ScaleFactor(Vector2 screenSize) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return 1;
  const float w = std::log2(screenSize.x / referenceResolution.x);
  const float h = std::log2(screenSize.y / referenceResolution.y);
  switch (screenMatchMode) {
    // Blending logarithms weighs doubling and halving equally: ratios 2 and 0.5 at match 0.5 give
    // 1, where a plain average gives 1.25.
    case ScreenMatchMode::MatchWidthOrHeight: return std::exp2(w + (h - w) * matchWidthOrHeight);
    case ScreenMatchMode::Expand:
      return std::min(screenSize.x / referenceResolution.x, screenSize.y / referenceResolution.y);
    case ScreenMatchMode::Shrink:
      return std::max(screenSize.x / referenceResolution.x, screenSize.y / referenceResolution.y);
  }
  return 1;
}

}  // namespace tf
