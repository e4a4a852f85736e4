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

  void ShowCanAct(bool canAct);
  bool dimmed() const { return dimmed_; }
  // The answer to a press that cannot act: a short shake.
  void Refuse();

 private:
  void TakeColours();
  bool taken_ = false;
  bool dimmed_ = false;
  std::vector<std::pair<Handle<Image>, float>> images_;  // with their own alpha
  std::vector<std::pair<Handle<Text>, float>> texts_;
};

}  // namespace tf
