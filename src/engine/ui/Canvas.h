// A surface of interface elements, drawn in screen space by sorting order.
#pragma once

#include "engine/Behaviour.h"

namespace tf {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Behaviour {
 public:
  const char* ClassName() const override { return "Canvas"; }
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  Handle<class Camera> worldCamera;  // the camera a screen-space camera canvas belongs to
};

}  // namespace tf
