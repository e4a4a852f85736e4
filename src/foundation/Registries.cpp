#include <stdexcept>
#include <string>

#include "engine/Check.h"
#include "engine/Resources.h"
#include "foundation/MainAssets.h"
#include "foundation/ParticlesAssets.h"
#include "foundation/SoundsAssets.h"

namespace tf {

namespace {
// Loads the registry's resource the first time, and again only once the
// cached registry has been destroyed (a new engine).
template <class R>
R& Registry(Handle<R>& cached) {
  if (!cached) {
    cached = Resources::Load<R>(R::RESOURCE_NAME);
    if (!cached) throw std::logic_error(std::string("the resource \"") + R::RESOURCE_NAME + "\" is missing");
  }
  return *cached.Get();
}

// What a lookup without its entry gives: no picture.
const std::shared_ptr<Sprite> kNoSprite;
}  // namespace

MainAssets& MainAssets::I() {
  static Handle<MainAssets> cached;
  return Registry(cached);
}

ParticlesAssets& ParticlesAssets::I() {
  static Handle<ParticlesAssets> cached;
  return Registry(cached);
}

SoundsAssets& SoundsAssets::I() {
  static Handle<SoundsAssets> cached;
  return Registry(cached);
}

const std::shared_ptr<Sprite>& MainAssets::GetSpriteForImage(JewelType type) const {
  for (const ImageData& d : jewelImageList) {
    if (d.jewelType == type) return d.sprite;
  }
  TF_CHECK(false, "a gem type without its picture", return kNoSprite);
}

const std::shared_ptr<Sprite>& MainAssets::GetSpriteForImage(GiftType type) const {
  for (const PrizeData& d : giftImageList) {
    if (d.giftType == type) return d.sprite;
  }
  TF_CHECK(false, "a gift type without its picture", return kNoSprite);
}

CanvasPooledObject* ParticlesAssets::GetInterfaceParticle(InterfaceParticleType type) const {
  for (const InterfaceParticle& p : interfaceParticleList) {
    if (p.type == type) return p.particle;
  }
  return nullptr;
}

}  // namespace tf
