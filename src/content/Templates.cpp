#include "content/Templates.h"

#include "content/Tuning.h"
#include "level/PickUps.h"
#include "platform/Physics.h"
#include "platform/Resources.h"
#include "platform/render/Renderers.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace tf::content {

void DressTile(GameObject& tile, const std::shared_ptr<Material>& tileMaterial) {
  tile.tag = "Tile";
  auto& box = tile.AddComponent<BoxCollider>();
  box.size = {tuning::TILE_SIZE, tuning::TILE_THICKNESS, tuning::TILE_SIZE};
  auto& mesh = tile.AddComponent<MeshRenderer>();
  mesh.mesh = "tile";
  mesh.sharedMaterial = tileMaterial;
}

namespace {

void SetTileTimes(AbstractTileController& t) {
  t.fallSpeed = tuning::TILE_FALL_SPEED;
  t.fallTime = tuning::TILE_FALL_TIME;
  t.fallDelay = tuning::TILE_FALL_DELAY;
}

PooledObject* MakeBurst(const char* name, int count, float duration, Color color) {
  GameObject& t = CreateTemplate(name, [=](GameObject& root) {
    root.AddComponent<PooledObject>();
    auto& p = root.AddComponent<ParticleSystem>();
    p.burstCount = count;
    p.duration = duration;
    p.startColor = color;
  });
  return t.GetComponent<PooledObject>();
}

void AddGem(GameObject& tile, const char* name, JewelType type, PooledObject* explosion, DefaultTileController& owner) {
  GameObject& gem = tile.AddChild(name);
  gem.SetActive(false);  // only SetPickUp switches a gem on
  gem.transform().localPosition({0, tuning::GEM_HEIGHT, 0});
  auto& box = gem.AddComponent<BoxCollider>();
  box.isTrigger = true;
  box.size = {1.1f, 1.1f, 1.1f};
  auto& mesh = gem.AddComponent<MeshRenderer>();
  mesh.mesh = type == JewelType::Ruby ? "ruby" : "diamond";
  auto& pick = gem.AddComponent<PickUpController>();
  pick.type = type;
  pick.rotation = tuning::GEM_ROTATION;
  pick.explosionDelay = tuning::GEM_EXPLOSION_DELAY;
  pick.jumpScreenShakeTime = tuning::GEM_SHAKE_TIME;
  pick.jumpScreenShakeMagnitude = tuning::GEM_SHAKE_MAGNITUDE;
  pick.phoneVibrationTime = tuning::GEM_VIBRATION_MS;
  pick.explosionParticle = explosion;
  owner.jewels.emplace_back(&gem);
}

}  // namespace

RunTemplates MakeRunTemplates(const std::shared_ptr<Material>& tileMaterial) {
  RunTemplates t{};
  t.gemExplosion = MakeBurst("GemExplosion", 24, 0.8f, Color{1, 1, 1, 1});
  t.landingPuff = MakeBurst("LandingPuff", 10, 0.5f, Color{1, 1, 1, 0.8f});

  PooledObject* explosion = t.gemExplosion;
  t.tile = CreateTemplate("Tile", [tileMaterial, explosion](GameObject& root) {
             DressTile(root, tileMaterial);
             auto& tile = root.AddComponent<DefaultTileController>();
             SetTileTimes(tile);
             tile.timeToAutoFall = tuning::TIME_TO_AUTO_FALL;
             AddGem(root, "Diamond", JewelType::Diamond, explosion, tile);
             AddGem(root, "Ruby", JewelType::Ruby, explosion, tile);
             for (float side : {-1.0f, 1.0f}) {
               GameObject& trail = root.AddChild("Trail");
               trail.transform().localPosition({side * tuning::TILE_SIZE / 2, -0.5f, 0});
               tile.trails.emplace_back(&trail.AddComponent<TrailRenderer>());
             }
           }).GetComponent<DefaultTileController>();

  t.gap = CreateTemplate("Gap", [](GameObject& root) {
            auto& tile = root.AddComponent<DefaultTileController>();
            tile.tileType = TileType::Empty;
            SetTileTimes(tile);
            tile.timeToAutoFall = tuning::TIME_TO_AUTO_FALL;
          }).GetComponent<DefaultTileController>();

  t.spikeTile = CreateTemplate("SpikeTile", [tileMaterial](GameObject& root) {
                  DressTile(root, tileMaterial);
                  auto& tile = root.AddComponent<DefaultTileController>();
                  SetTileTimes(tile);
                  tile.timeToAutoFall = tuning::TIME_TO_AUTO_FALL;
                  GameObject& spikes = root.AddChild("Spikes");
                  auto& box = spikes.AddComponent<BoxCollider>();
                  box.isTrigger = true;
                  box.center = {0, 1.15f, 0};
                  box.size = {4.2f, 1.3f, 4.2f};
                  spikes.AddComponent<MeshRenderer>().mesh = "spikes";
                  spikes.AddComponent<SpikeController>();
                }).GetComponent<DefaultTileController>();

  return t;
}

CanvasPooledObject* MakePlusScoreTemplate() {
  return CreateTemplate("PlusScore", [](GameObject& root) {
           auto& text = root.AddComponent<Text>();
           text.fontSize = 72;
           root.AddComponent<CanvasPooledObject>();
           GameObject& icon = root.AddChild("Icon");
           icon.transform().localPosition({-90, 0, 0});
           icon.AddComponent<Image>();
         }).GetComponent<CanvasPooledObject>();
}

}  // namespace tf::content
