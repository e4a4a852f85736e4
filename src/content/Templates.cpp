/*
 * Assembles the run's template objects and the score pop-up from components and tuning values, and
 * builds the skins directly below the cube. A template comes from CreateTemplate, which takes a
 * builder that fills the root object, and is handed on as a pointer to one component of that root.
 * For the skins, data rows decide the controller, the pieces and their meshes, while the clip
 * functions return closures that turn a state and a time into a pose; BuildSkins attaches these to
 * the pieces through a SkinRig.
 */
#include "content/Templates.h"

#include <cmath>

#include "content/Looks.h"
#include "content/Meshes.h"
#include "content/Tuning.h"
#include "engine/Physics.h"
#include "engine/Resources.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/MainAssets.h"
#include "level/PickUps.h"
#include "player/SkinControllers.h"

namespace tf::content {

// The plain and the spike tile pass through here, the gap does not. The material is handed over as
// a shared pointer, so the dressed tiles refer to one Material object.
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

// A burst's look: how many particles, for how long, how they fly and
// shine, and the mesh each is drawn as.
struct BurstLook {
  // MakeRunTemplates fills this struct by position, so a field moved or inserted here silently
  // shifts the numbers after it to other meanings.
  int count;
  float duration;
  Color color;
  const char* mesh;
  float speed, speedJitter, gravity, size, endSize, twinkle, spin;
};

// The builder captures by copy, so it holds its own BurstLook and does not depend on the caller's
// temporary. The mesh name inside it is still only a pointer.
PooledObject* MakeBurst(const char* name, const BurstLook& look) {
  GameObject& t = CreateTemplate(name, [=](GameObject& root) {
    root.AddComponent<PooledObject>();
    auto& p = root.AddComponent<ParticleSystem>();
    p.burstCount = look.count;
    p.duration = look.duration;
    p.startColor = look.color;
    p.mesh = look.mesh;
    p.startSpeed = look.speed;
    p.speedJitter = look.speedJitter;
    p.gravity = look.gravity;
    p.startSize = look.size;
    p.endSize = look.endSize;
    p.twinkle = look.twinkle;
    p.spin = look.spin;
  });
  return t.GetComponent<PooledObject>();
}

// Appends the gem to the owner's list, so the order of the calls is the order there: Diamond, then
// Ruby. Both gems point at the same burst template.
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
  // A gem bursts into twinkling golden sparkles that rise, spread and are
  // gone; a landing raises a little dust that thins out at once.
  t.gemExplosion = MakeBurst(
      "GemExplosion", {18, 0.75f, {1, 0.92f, 0.55f, 1}, content::SPARKLE_MESH, 6, 0.6f, 1.2f, 1.1f, 0, 3.5f, 260});
  t.landingPuff =
      MakeBurst("LandingPuff", {10, 0.45f, {1, 1, 1, 0.55f}, content::PUFF_MESH, 2.5f, 0.3f, 0.5f, 0.5f, 0, 0, 0});

  // The gem burst must exist before the tile is built, because the tile's builder captures this
  // pointer by value.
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
               // One trail runs along each side edge: with a tile size of 6 the x positions are -3
               // and 3.
               trail.transform().localPosition({side * tuning::TILE_SIZE / 2, -0.5f, 0});
               auto& ribbon = trail.AddComponent<TrailRenderer>();
               ribbon.mesh = content::TRAIL_MESH;
               ribbon.width = 1.0f;
               ribbon.minVertexDistance = 0.6f;
               ribbon.time = 0.6f;
               ribbon.color = {1, 1, 1, 0.55f};
               tile.trails.emplace_back(&ribbon);
             }
           }).GetComponent<DefaultTileController>();

  // A gap has a controller but no collider or mesh: it falls on the same times as other tiles, yet
  // offers nothing to stand on.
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
                  // A height of 1.3 around 1.15 spans 0.5 to 1.8, so the trigger starts at the top
                  // face of the 1-unit thick tile and ends well below the 3 units a jump rises.
                  // The width of 4.2 leaves 0.9 units free along each edge.
                  box.center = {0, 1.15f, 0};
                  box.size = {4.2f, 1.3f, 4.2f};
                  spikes.AddComponent<MeshRenderer>().mesh = "spikes";
                  spikes.AddComponent<SpikeController>();
                }).GetComponent<DefaultTileController>();

  return t;
}

CanvasPooledObject* MakePlusScoreTemplate() {
  return CreateTemplate("PlusScore",
                        [](GameObject& root) {
                          auto& text = root.AddComponent<Text>();
                          text.fontSize = 72;
                          root.AddComponent<CanvasPooledObject>();
                          GameObject& icon = root.AddChild("Icon");
                          icon.transform().localPosition({-90, 0, 0});
                          icon.AddComponent<Image>();
                        })
      .GetComponent<CanvasPooledObject>();
}

namespace {

constexpr float kTurn = 6.2831853f;
using Pose = SkinRig::Pose;

int Hash(const char* state) {
  return Animator::StringToHash(state);
}

// The chicken walks with a waddle, bobbing its head, swinging its legs and
// fluttering its wings; in a jump it flaps hard and tucks its legs.
SkinRig::Clip ChickenClip(const std::string& piece) {
  enum Part { Body, Head, Wing, Leg, Other };
  // The name is resolved once, so the closure only switches on a number. Wings and legs match by
  // prefix, which takes in both sides; an unknown name keeps the default pose.
  const Part part = piece == "Body"               ? Body
                    : piece == "Head"             ? Head
                    : piece.rfind("Wing", 0) == 0 ? Wing
                    : piece.rfind("Leg", 0) == 0  ? Leg
                                                  : Other;
  const float side = piece.find("Left") != std::string::npos ? 1.0f : -1.0f;
  const int jump = Hash(CustomSkinController::JUMP_ANIMATION);
  // Equals the 0.5 s length BuildSkins gives the walk state, so the sines of step and 2 * step
  // complete whole cycles and the loop closes without a jerk.
  constexpr float kStride = 0.5f;  // seconds of one step with each leg
  return [part, side, jump](int state, float t) {
    const float step = kTurn * t / kStride;
    const bool jumping = state == jump;
    Pose p;
    switch (part) {
      case Body:
        if (jumping) {
          p.eulerAngles.x = 8;
        } else {
          p.position.y = 0.05f * std::abs(std::sin(step));
          p.eulerAngles.z = 6 * std::sin(step);
        }
        break;
      case Head:
        if (jumping) {
          p.eulerAngles.x = -14;
        } else {
          p.position.z = 0.06f * std::sin(2 * step);
        }
        break;
      case Wing:
        // In a jump the wing swings between 0 and 70 degrees seven times a second; walking,
        // between 1 and 9 degrees four times a second.
        p.eulerAngles.z = side * (jumping ? 35 + 35 * std::sin(kTurn * 7 * t) : 5 + 4 * std::sin(2 * step));
        break;
      case Leg: p.eulerAngles.x = jumping ? 32 : side * 28 * std::sin(step); break;
      case Other: break;
    }
    return p;
  };
}

// The slime breathes as it slides, wobbles back into shape after every
// landing, and stretches tall as it jumps.
SkinRig::Clip SlimeClip() {
  const int jump = Hash(CustomSkinController::JUMP_ANIMATION);
  return [jump](int state, float t) {
    float tall;
    if (state == jump) {
      tall = t < 0.15f ? 1 + 0.3f * t / 0.15f : 1.12f + 0.05f * std::sin(kTurn * 5 * t);
    } else {
      // The wobble starts at full strength and dies away. At t = 0 the height is 1 - 0.07 - 0.24 =
      // 0.69, its lowest; later only the breathing between 0.93 and 1 remains.
      const float settle = std::exp(-t / 0.15f) * std::cos(kTurn * t / 0.32f);
      tall = 1 - 0.035f * (1 + std::cos(kTurn * t / 0.7f)) - 0.24f * settle;
    }
    Pose p;
    // Keeps the volume constant, since wide * wide * tall is 1: a height of 0.69 gives a width of
    // about 1.2.
    const float wide = 1 / std::sqrt(tall);
    p.scale = {wide, tall, wide};
    return p;
  };
}

// A glint sweeps across each side face of the magic cube in turn, then the
// cube rests a while before the next shimmer.
SkinRig::Clip GlintClip(int face) {
  // Along each face, going round: +z, +x, -z, -x.
  static const Vector3 kAlong[4] = {{1, 0, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 0, 1}};
  return [face](int, float t) {
    constexpr float kSweep = 0.4f, kCycle = 2.8f, kHalfWidth = 0.64f;
    // k runs from 0 to 1 during this face's turn. Face 2 sweeps from 0.8 to 1.2 s of each cycle,
    // so t = 1.0 gives 0.5, the middle of the face. Four turns take 1.6 s and leave 1.2 s of rest.
    const float k = (std::fmod(t, kCycle) - kSweep * static_cast<float>(face)) / kSweep;
    Pose p;
    if (k < 0 || k >= 1) {
      p.scale = Vector3{0};
    } else {
      p.position = kAlong[face] * (kHalfWidth * (2 * k - 1));
    }
    return p;
  };
}

// The magic cube's sparkles circle it and twinkle one after another.
SkinRig::Clip SparkleClip(int index) {
  return [index](int, float t) {
    Pose p;
    if (index < 0) {
      p.eulerAngles.y = 40 * t;
      return p;
    }
    // Neighbouring indices are a fifth of the 1.3 s period apart, 0.26 s. The negative half of the
    // sine is cut to zero, so a sparkle is hidden half the time.
    const float s = std::sin(kTurn * (t / 1.3f + static_cast<float>(index) / 5));
    p.scale = Vector3{s > 0 ? s * s : 0.0f};
    p.eulerAngles.y = 120 * t;
    return p;
  };
}

}  // namespace

void BuildSkins(GameObject& cube, PlayerController& controller, PooledObject* landingParticle) {
  const auto& skins = MainAssets::I().skinsData;
  const std::vector<SkinDef>& rows = SkinDefs();
  // The index ties the stored skins, the rows and controller.skins together; at() throws if there
  // are fewer rows than skins.
  for (size_t i = 0; i < skins.size(); ++i) {
    const SkinDef& row = rows.at(i);
    const std::string& name = row.name;
    GameObject& skin = cube.AddChild(name);
    skin.SetActive(i == 0);
    const bool animated = row.motion == SkinMotion::Animated;
    const bool magic = row.motion == SkinMotion::Magic;
    Animator* animator = nullptr;
    if (animated) {
      animator = &skin.AddComponent<Animator>();
      animator->AddState(CustomSkinController::WALK_ANIMATION, 0.5f, true);
      // Longer than the slowest jump: the landing ends it.
      animator->AddState(CustomSkinController::JUMP_ANIMATION, 1.3f, false, CustomSkinController::WALK_ANIMATION);
      auto& c = skin.AddComponent<CustomSkinController>();
      c.animator = animator;
      c.skinData = *skins[i];
      c.landingParticle = landingParticle;
      c.timeToDisable = tuning::LANDING_PARTICLE_TIME;
    } else {
      auto& r = skin.AddComponent<RegularSkinController>();
      r.landingParticle = landingParticle;
      r.timeToDisable = tuning::LANDING_PARTICLE_TIME;
    }
    SkinRig* rig = nullptr;
    if (animated || magic) {
      rig = &skin.AddComponent<SkinRig>();
      rig->animator = animator;
    }
    const std::vector<SkinPiece>& pieces = row.pieces;
    std::vector<GameObject*> made;
    for (const SkinPiece& piece : pieces) {
      // The parent is an index into the pieces made so far, so it must stand earlier in the row
      // than its children; a negative one means the skin itself. Pieces without a mesh count too.
      GameObject& parent = piece.parent < 0 ? skin : *made[static_cast<size_t>(piece.parent)];
      GameObject& object = parent.AddChild(piece.name);
      object.transform().localPosition(piece.pivot);
      object.transform().localEulerAngles(piece.eulerAngles);
      made.push_back(&object);
      if (!piece.mesh.empty()) {
        if (animated || (magic && piece.name == "Body")) {
          auto& mesh = object.AddComponent<SkinnedMeshRenderer>();
          mesh.mesh = piece.mesh;
          // An animated skin is never magic, so this runs for the magic cube's Body alone. The
          // texture list must not be empty, as front() needs a first entry.
          if (magic) {
            mesh.sharedMaterial = MainAssets::I().magicCubeTextures.front();
            controller.magicCubeMesh = &mesh;
          }
        } else {
          object.AddComponent<MeshRenderer>().mesh = piece.mesh;
        }
      }
      if (!rig) continue;
      // Moves are chosen by the skin's name, so an animated skin with another name gets a rig but
      // no clip until one is added here.
      if (name == "Chicken") rig->AddPiece(object, ChickenClip(piece.name));
      if (name == "Slime") rig->AddPiece(object, SlimeClip());
      if (magic && piece.name.rfind("Sparkle", 0) == 0) {
        // "Sparkles" shares the prefix and gets -1, which only turns; the others end in a digit,
        // so "Sparkle3" gives 3. Glints use their last digit likewise, and it must be 0 to 3 to
        // stay inside kAlong.
        rig->AddPiece(object, SparkleClip(piece.name == "Sparkles" ? -1 : piece.name.back() - '0'));
      }
      if (magic && piece.name.rfind("Glint", 0) == 0) rig->AddPiece(object, GlintClip(piece.name.back() - '0'));
    }
    controller.skins.emplace_back(&skin);
  }
}

}  // namespace tf::content
