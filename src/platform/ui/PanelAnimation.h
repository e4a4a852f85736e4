// Plays an interface object's animator states as short eased tweens of its
// canvas group's alpha: "WindowIn" and "In" fade it in, "WindowOut" and
// "Out" fade it out, from wherever the last tween left it; "Shown" and
// "Open" hold it visible, "Hidden" hides it.
#pragma once

#include "platform/Animator.h"
#include "platform/Behaviour.h"
#include "platform/ui/CanvasGroup.h"

namespace tf {

class PanelAnimation : public Behaviour {
 public:
  const char* ClassName() const override { return "PanelAnimation"; }
  void Awake() override;
  void LateUpdate() override;

 private:
  Handle<Animator> animator_;
  Handle<CanvasGroup> group_;
  int lastState_ = 0;
  float from_ = 0;
};

}  // namespace tf
