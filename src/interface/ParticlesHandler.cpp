/*
 * Takes a burst from the pool for each interface particle event, once Create has subscribed the
 * handler.
 */
#include "interface/ParticlesHandler.h"

#include "engine/Check.h"
#include "foundation/GameEvents.h"
#include "foundation/ParticlesAssets.h"

namespace tf {

void ParticlesHandler::Create() {
  // Create belongs at one place in the start-up: a second call would add a second listener and
  // double each burst.
  GameEvents::InterfaceParticlesEvent.AddListener([](InterfaceParticleType t) { InterfaceHandler(t); });
}

void ParticlesHandler::InterfaceHandler(InterfaceParticleType type) {
  CanvasPooledObject* burst = ParticlesAssets::I().GetInterfaceParticle(type);
  TF_CHECK(burst, "an interface particle type without its burst", return );
  burst->GetPooledInstance<CanvasPooledObject>();
}

}  // namespace tf
