// Draws its image as a vertical blend from `top` to `bottom` instead of
// one colour (the background themes use it).
#pragma once

#include "platform/Behaviour.h"
#include "platform/Math.h"

namespace tf {

class GradientEffect : public Behaviour {
 public:
  const char* ClassName() const override { return "GradientEffect"; }
  Color top{1, 1, 1, 1};
  Color bottom{1, 1, 1, 1};
};

}  // namespace tf
