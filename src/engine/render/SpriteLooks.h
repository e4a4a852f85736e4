// How a sprite is drawn, registered by the content with the sprite's name:
// a shape the renderer knows how to draw (a rectangle, an empty frame, a
// cut gem, a star, a cube seen from above, or a mesh turned to show its
// front) and, for shapes that carry their own colour, that colour. In the
// 3D scene a sprite is drawn as the mesh its look names. A sprite nobody
// described is a plain rectangle in its image's colour.
#pragma once

#include <string>

#include "engine/Math.h"

namespace tf {

enum class SpriteShape : unsigned char {
  Rect,         // the image's box, filled
  Frame,        // the box's outline only
  Gem,          // a rhombus with a lighter facet
  Star,         // a five-pointed star, point up
  Cube,         // a cube from above: a lit top, two shaded sides
  MeshPicture,  // the mesh of the sprite's name, lit; a Cube when there is none
};

struct SpriteLook {
  SpriteShape shape = SpriteShape::Rect;
  // True: `color` replaces the image's colour (their alphas multiply).
  bool ownColor = false;
  Color color{1, 1, 1, 1};
  // In the 3D scene (a SpriteRenderer): the mesh drawn flat under the
  // sprite's place, in `color` times the renderer's alpha; none when empty.
  std::string mesh;
};

class SpriteLooks {
 public:
  static void Register(const std::string& spriteName, SpriteLook look);
  // Every sprite whose name begins with `prefix` that has no look of its own.
  static void RegisterPrefix(const std::string& prefix, SpriteLook look);
  // The sprite's look; the plain rectangle when none was registered.
  static const SpriteLook& Of(const std::string& spriteName);
};

}  // namespace tf
