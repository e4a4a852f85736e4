#include "interface/ParticlesHandler.h"

#include <stdexcept>

#include "foundation/GameEvents.h"
#include "foundation/ParticlesAssets.h"

namespace tf {

void ParticlesHandler::Create() {
  GameEvents::InterfaceParticlesEvent.AddListener([](InterfaceParticleType t) { InterfaceHandler(t); });
}

void ParticlesHandler::InterfaceHandler(InterfaceParticleType type) {
  CanvasPooledObject* burst = ParticlesAssets::I().GetInterfaceParticle(type);
  if (!burst) throw std::logic_error("no interface particle for this type");
  burst->GetPooledInstance<CanvasPooledObject>();
}

}  // namespace tf
