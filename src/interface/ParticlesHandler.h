// Answers InterfaceParticlesEvent with a burst from the interface particle
// pool. A plain object, kept alive by its listener.
#pragma once

#include "foundation/GameTypes.h"

namespace tf {

class ParticlesHandler {
 public:
  // Builds the handler and subscribes it.
  static void Create();

 private:
  static void InterfaceHandler(InterfaceParticleType type);
};

}  // namespace tf
