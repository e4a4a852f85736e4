// Layout of an interface element: anchors, pivot, position and size in canvas units.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace tf {

class RectTransform : public Component {
 public:
  const char* ClassName() const override { return "RectTransform"; }
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{100, 100};
  // Stretched over the whole screen, whatever its parents' rects, anchors
  // and the safe area: a shade or a backdrop reaches every edge of any
  // screen shape (the rest of its rect is then not used).
  bool stretchToScreen = false;
};

}  // namespace tf
