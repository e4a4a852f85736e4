// Lets a canvas receive pointer input: clicks and touches reach its controls.
#pragma once

#include "engine/Behaviour.h"

namespace tf {

class GraphicRaycaster : public Behaviour {
 public:
  const char* ClassName() const override { return "GraphicRaycaster"; }
};

}  // namespace tf
