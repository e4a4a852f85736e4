// An on/off switch: a click flips it and tells `onValueChanged`; setting
// `isOn` from code does not.
#pragma once

#include <functional>

#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace tf {

class Switch : public Behaviour {
 public:
  const char* ClassName() const override { return "Switch"; }
  bool isOn = true;
  bool interactable = true;
  Vector2 size{180, 90};  // canvas units
  Color onColor{0.35f, 0.8f, 0.45f, 1};
  Color offColor{0.55f, 0.55f, 0.6f, 1};
  std::function<void(bool)> onValueChanged;
  void Toggle() {
    isOn = !isOn;
    if (onValueChanged) onValueChanged(isOn);
  }
};

}  // namespace tf
