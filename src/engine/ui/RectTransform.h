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
};

}  // namespace tf
