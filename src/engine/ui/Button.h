// A control that runs its bound action when a click or a tap lands on it
// (delivered by the graphic ray-caster of its canvas).
#pragma once

#include "engine/Behaviour.h"
#include "engine/Function.h"
#include "engine/Math.h"

namespace tf {

class Button : public Behaviour {
 public:
  const char* ClassName() const override { return "Button"; }
  Function<void()> onClick;  // bound in the scene
  bool interactable = true;
  Vector2 size{300, 120};  // hit area in canvas units
};

}  // namespace tf
