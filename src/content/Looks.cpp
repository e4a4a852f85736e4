#include "content/Looks.h"

#include "platform/render/Mesh.h"
#include "platform/render/SpriteLooks.h"

namespace tf::content {

namespace {

// One piece of a trail's ribbon: a flat strip across x in [-0.5, 0.5] and
// along y in [0, 1], seen from either side.
MeshData TrailPiece() {
  MeshData m;
  const Color white{1, 1, 1, 1};
  m.Quad({-0.5f, 0, 0}, {0.5f, 0, 0}, {0.5f, 1, 0}, {-0.5f, 1, 0}, white);
  m.Quad({-0.5f, 0, 0}, {-0.5f, 1, 0}, {0.5f, 1, 0}, {0.5f, 0, 0}, white);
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

  Meshes::Register(TRAIL_MESH, TrailPiece());
}

}  // namespace tf::content
