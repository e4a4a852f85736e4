// Scales a canvas from its reference resolution to the screen.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace tf {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class CanvasScaler : public Behaviour {
 public:
  const char* ClassName() const override { return "CanvasScaler"; }
  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  Vector2 referenceResolution{800, 600};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;  // 0 follows the width, 1 the height
  // Canvas units per screen pixel for a screen of this size.
  float ScaleFactor(Vector2 screenSize) const;
};

}  // namespace tf
