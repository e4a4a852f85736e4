// The registry of interface particle templates (resource "ParticlesAssets").
#pragma once

#include <vector>

#include "engine/Component.h"
#include "foundation/CanvasPooledObject.h"
#include "foundation/GameTypes.h"

namespace tf {

struct InterfaceParticle {
  InterfaceParticleType type;
  CanvasPooledObject* particle;  // a template, alive as long as the engine
};

class ParticlesAssets : public Component {
 public:
  static constexpr const char* RESOURCE_NAME = "ParticlesAssets";
  const char* ClassName() const override { return "ParticlesAssets"; }
  explicit ParticlesAssets(std::vector<InterfaceParticle> particles) : interfaceParticleList(std::move(particles)) {}

  static ParticlesAssets& I();
  // The first template of that type, or null when there is none.
  CanvasPooledObject* GetInterfaceParticle(InterfaceParticleType type) const;

 private:
  std::vector<InterfaceParticle> interfaceParticleList;
};

}  // namespace tf
