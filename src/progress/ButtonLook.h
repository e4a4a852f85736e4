// Whether a button can act, as a player sees it: at full strength, or dimmed
// (its pictures and words faded); a press on a dimmed one shakes it.
#pragma once

#include <utility>
#include <vector>

#include "engine/Animator.h"
#include "engine/Behaviour.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace tf {

class ButtonLook : public Behaviour {
 public:
  const char* ClassName() const override { return "ButtonLook"; }
  static constexpr float DIMMED_ALPHA = 0.4f;
  ButtonLook();

  // The colours are taken before the first frame, so that a change of look
  // during a run allocates nothing.
  void Start() override { TakeColours(); }
  void ShowCanAct(bool canAct);
  bool dimmed() const { return dimmed_; }
  // The answer to a press that cannot act: a short shake.
  void Refuse();
  // Keeps the pictures' and words' own alphas; the builder calls it once the
  // button's children are made, so that dimming in a run allocates nothing.
  void TakeColours();

 private:
  bool taken_ = false;
  bool dimmed_ = false;
  std::vector<std::pair<Handle<Image>, float>> images_;  // with their own alpha
  std::vector<std::pair<Handle<Text>, float>> texts_;
};

}  // namespace tf
