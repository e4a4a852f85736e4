// Plays an object's animator states as short eased tweens: "WindowIn" and
// "In" fade its canvas group in, "WindowOut" and "Out" fade it out (from
// wherever the last tween left it), "Shown" and "Open" hold it visible,
// "Hidden" hides it; "FloatNoLoop" pops its scale, "Shake" shakes it
// sideways; "Jump" lifts a skin in a hop and "Walk" bobs it.
#pragma once

#include <string>

#include "engine/Animator.h"
#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/ui/CanvasGroup.h"

namespace tf {

class PanelAnimation : public Behaviour {
 public:
  const char* ClassName() const override { return "PanelAnimation"; }
  void Awake() override;
  void LateUpdate() override;

 private:
  enum class Kind : unsigned char { None, Pop, Shake, Jump, Walk, FadeIn, FadeOut, Shown, Hidden };
  static Kind KindOf(const std::string& state);
  // What a pass left: whether it applied a finished tween and of which
  // state, and the place, size and fade it left.
  void Leave(bool done, int state);
  bool AsLeft() const;
  // Components of its own object: they go when it goes.
  Animator* animator_ = nullptr;
  Kind kind_ = Kind::None;
  bool kindKnown_ = false;
  int kindState_ = 0;
  CanvasGroup* group_ = nullptr;
  int lastState_ = 0;
  float from_ = 0;
  Vector3 basePosition_{0, 0, 0};
  Vector3 baseScale_{1, 1, 1};
  bool resting_ = false;
  int restState_ = 0;
  Vector3 restPosition_{0, 0, 0};
  Vector3 restScale_{1, 1, 1};
  float restAlpha_ = 0;
  bool restBlocks_ = false;
};

}  // namespace tf
