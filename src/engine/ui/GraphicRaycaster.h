// Lets a canvas receive pointer input: clicks and touches reach its controls.
#pragma once

#include "engine/Behaviour.h"

namespace tf {

// Lets the engine's frame send clicks and taps to the interface (DeliverClick).
void AcceptClicks();

class GraphicRaycaster : public Behaviour {
 public:
  GraphicRaycaster() { AcceptClicks(); }
  const char* ClassName() const override { return "GraphicRaycaster"; }
};

}  // namespace tf
