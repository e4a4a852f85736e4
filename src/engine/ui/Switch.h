// An on/off switch: a click flips it and tells `onValueChanged`; setting
// `isOn` from code does not. A caption, when it has one, says which way it
// is ("ON" or "OFF", or the texts it is given), also after a change by code.
#pragma once

#include <string>

#include "engine/Behaviour.h"
#include "engine/Function.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"

namespace tf {

class Switch : public Behaviour {
 public:
  const char* ClassName() const override { return "Switch"; }
  bool isOn = true;
  bool interactable = true;
  Vector2 size{180, 90};  // canvas units
  Color onColor{0.35f, 0.8f, 0.45f, 1};
  Color offColor{0.55f, 0.55f, 0.6f, 1};
  Function<void(bool)> onValueChanged;
  Handle<Text> caption;
  std::string onText = "ON";
  std::string offText = "OFF";
  void Toggle() {
    isOn = !isOn;
    UpdateCaption();
    if (onValueChanged) onValueChanged(isOn);
  }
  // Brings the caption in step with the state (code that sets `isOn` calls
  // it, and it runs every frame, so the caption is never a frame behind).
  void UpdateCaption() {
    if (!caption) return;
    const std::string& want = isOn ? onText : offText;
    if (caption->text != want) caption->text = want;
  }
  void LateUpdate() override { UpdateCaption(); }
};

}  // namespace tf
