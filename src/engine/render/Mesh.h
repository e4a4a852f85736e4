// Mesh data by name: the content registers how each is made at start-up, and
// it is made when first asked for (by a renderer or a test), then uploaded
// by the renderer when first drawn; a headless run makes none. A vertex is
// position, normal and colour.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Function.h"
#include "engine/Math.h"

namespace tf {

struct MeshData {
  static constexpr int FLOATS_PER_VERTEX = 9;  // x y z, nx ny nz, r g b
  std::vector<float> vertices;
  std::vector<std::uint16_t> indices;

  // Adds a flat-shaded triangle.
  void Triangle(const Vector3& a, const Vector3& b, const Vector3& c, const Color& color);
  void Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Color& color);
  // An axis-aligned box; `top` colours the +y face, `sides` the rest.
  void Box(const Vector3& centre, const Vector3& size, const Color& top, const Color& sides);
  // Whether the mesh is closed (every edge met by one running the other
  // way) and each face wound counter-clockwise seen along its normals from
  // outside: then no face turned away from the eye can be seen, and
  // culling them changes nothing on screen. A flat piece seen from both
  // sides, or a face wound against its normals, makes it false.
  bool SeenFromOutsideOnly() const;
  // Turns each triangle to run counter-clockwise seen from the side its
  // vertex normals point to. Nothing drawn changes, as nothing culls a mesh
  // that is not seen from outside only, and a smooth closed surface, whose
  // normals are made apart from its triangles, may become one.
  void WindByNormals();
};

class Meshes {
 public:
  static void Register(const std::string& name, MeshData mesh);
  static void Register(const std::string& name, Function<MeshData()> make);
  static const MeshData* Find(const std::string& name);  // null when none has that name
};

}  // namespace tf
