// Draws its image with a vertical gradient instead of one colour: the
// gradient's time 0 at the bottom, 1 at the top (the background themes
// read and replace it).
#pragma once

#include "engine/Behaviour.h"
#include "engine/Curves.h"

namespace tf {

class GradientEffect : public Behaviour {
 public:
  const char* ClassName() const override { return "GradientEffect"; }
  Gradient gradient;
};

}  // namespace tf
