#include "content/Looks.h"

#include "engine/render/Mesh.h"
#include "engine/render/SpriteLooks.h"

namespace tf::content {

namespace {

// One piece of a trail's ribbon: a flat strip across x in [-0.5, 0.5] and
// along y in [0, 1] (the ribbon is turned to face the camera, and nothing
// is culled, so one side is enough).
MeshData TrailPiece() {
  MeshData m;
  const Color white{1.5f, 1.5f, 1.5f, 1};  // above white: it reads light in any light
  m.Quad({-0.5f, 0, 0}, {0.5f, 0, 0}, {0.5f, 1, 0}, {-0.5f, 1, 0}, white);
  return m;
}

// A four-pointed star one unit across, in the plane through the y axis at
// `turn` degrees about it. Its colour is above white, so that it shines
// whichever way the light falls on it.
void StarBlade(MeshData& m, float turn, const Color& c) {
  const glm::mat4 r = glm::rotate(glm::mat4(1), glm::radians(turn), Vector3{0, 1, 0});
  auto at = [&r](float x, float y) { return Vector3(r * glm::vec4(x, y, 0, 1)); };
  const float tip = 0.5f, waist = 0.11f;
  const Vector3 centre = at(0, 0);
  const Vector3 points[8] = {at(0, tip),  at(waist, waist),   at(tip, 0),  at(waist, -waist),
                             at(0, -tip), at(-waist, -waist), at(-tip, 0), at(-waist, waist)};
  for (int k = 0; k < 8; ++k) {
    m.Triangle(centre, points[k], points[(k + 1) % 8], c);
    m.Triangle(centre, points[(k + 1) % 8], points[k], c);
  }
}

MeshData Sparkle() {
  MeshData m;
  const Color glow{1.8f, 1.8f, 1.8f, 1};
  StarBlade(m, 0, glow);
  StarBlade(m, 90, glow);
  return m;
}

// A soft eight-faced blob of dust, one unit across.
MeshData Puff() {
  MeshData m;
  const Color c{1.3f, 1.3f, 1.3f, 1};
  const Vector3 top{0, 0.5f, 0}, bottom{0, -0.5f, 0};
  const Vector3 ring[4] = {{0.5f, 0, 0}, {0, 0, 0.5f}, {-0.5f, 0, 0}, {0, 0, -0.5f}};
  for (int k = 0; k < 4; ++k) {
    m.Triangle(top, ring[(k + 1) % 4], ring[k], c);
    m.Triangle(bottom, ring[k], ring[(k + 1) % 4], c);
  }
  return m;
}

}  // namespace

void RegisterLooks() {
  // The jewels carry their own colours, whatever the image's.
  SpriteLooks::Register("diamond", {SpriteShape::Gem, true, {0.35f, 0.86f, 1.0f, 1}, ""});
  SpriteLooks::Register("ruby", {SpriteShape::Gem, true, {0.92f, 0.16f, 0.32f, 1}, ""});
  SpriteLooks::Register("star", {SpriteShape::Star, false, {1, 1, 1, 1}, ""});
  SpriteLooks::Register("unchecked", {SpriteShape::Frame, false, {1, 1, 1, 1}, ""});
  // The store's pictures and the gift's are the skins themselves.
  SpriteLooks::RegisterPrefix("item_", {SpriteShape::MeshPicture, false, {1, 1, 1, 1}, ""});
  SpriteLooks::Register("gift_skin", {SpriteShape::MeshPicture, false, {1, 1, 1, 1}, ""});
  // The cube's shadow: a dark, see-through patch on the tile under it.
  SpriteLooks::Register("shadow", {SpriteShape::Rect, true, {0.12f, 0.1f, 0.2f, 0.45f}, "shadow"});

  Meshes::Register(TRAIL_MESH, [] { return TrailPiece(); });
  Meshes::Register(SPARKLE_MESH, [] { return Sparkle(); });
  Meshes::Register(PUFF_MESH, [] { return Puff(); });
}

}  // namespace tf::content
