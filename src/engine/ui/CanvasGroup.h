// Fades a whole interface subtree and gates its input.
#pragma once

#include "engine/Behaviour.h"

namespace tf {

class CanvasGroup : public Behaviour {
 public:
  const char* ClassName() const override { return "CanvasGroup"; }
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

}  // namespace tf
