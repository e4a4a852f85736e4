// The pixel count of the drawn frame: a triangle's area clipped to its
// viewport and to the near plane, faces turned away left out only where
// culled, and the rule that says which meshes may be culled (closed and
// wound outward, so that culling hides nothing a player could see).
#include "engine/render/Coverage.h"

#include <gmock/gmock.h>

#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"

namespace tf::test {
namespace {

const Rect kScreen{0, 0, 540, 960};

// A point in clip space from normalised device coordinates at depth w.
glm::vec4 Clip(float x, float y, float w = 1, float z = 0) {
  return {x * w, y * w, z * w, w};
}

TEST(Coverage, ATrianglesPixelsAreItsAreaInsideTheViewportAndInFrontOfTheEye) {
  struct Case {
    const char* what;
    glm::vec4 a, b, c;
    bool cullBack;
    double pixels;
  };
  const double half = 540.0 * 960.0 / 2;
  const Case cases[] = {
      {"half the screen, counter-clockwise", Clip(-1, -1), Clip(1, -1), Clip(1, 1), true, half},
      {"the same seen from behind, culled", Clip(-1, -1), Clip(1, 1), Clip(1, -1), true, 0},
      {"the same seen from behind, not culled", Clip(-1, -1), Clip(1, 1), Clip(1, -1), false, half},
      {"depth does not change the area on screen", Clip(-1, -1, 5), Clip(1, -1, 5), Clip(1, 1, 5), true, half},
      // Of its area of 4 in device coordinates, 3 lie on the screen (of 4).
      {"reaching past the left edge: only what is on the screen", Clip(-3, -1), Clip(1, -1), Clip(1, 1), true,
       540.0 * 960.0 * 0.75},
      {"wholly off the screen", Clip(2, -1), Clip(4, -1), Clip(4, 1), false, 0},
      {"wholly behind the eye", Clip(-1, -1, 1, -2), Clip(1, -1, 1, -2), Clip(1, 1, 1, -2), false, 0},
      // The near plane cuts off the part with z < -w: a third of the way to
      // the top point, leaving a trapezium of 10/9 of the 4 on the screen.
      {"cut by the near plane", Clip(-1, -1), Clip(1, -1), glm::vec4(0, 1, -3, 1), false, 540.0 * 960.0 * 10 / 36},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(TriangleCoverage(c.a, c.b, c.c, kScreen, c.cullBack), c.pixels, 1.0);
  }
  // In a viewport of its own (a picture in the interface) it is that box's share.
  const Rect square{100, 200, 50, 50};
  EXPECT_NEAR(TriangleCoverage(Clip(-1, -1), Clip(1, -1), Clip(1, 1), square, true), 1250.0, 1e-3);
  const Vector2 strip[4] = {{-10, 100}, {600, 100}, {600, 120}, {-10, 120}};
  EXPECT_NEAR(AreaInBox(strip, 4, kScreen), 540.0 * 20, 1e-3);
}

MeshData Cube() {
  MeshData m;
  m.Box({0, 0, 0}, {1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1});
  return m;
}

// The triangles of `m` from `first` (a multiple of three) to `last` dropped.
MeshData Without(MeshData m, size_t first, size_t last) {
  m.indices.erase(m.indices.begin() + static_cast<long>(first), m.indices.begin() + static_cast<long>(last));
  return m;
}

TEST(Coverage, OnlyClosedMeshesWoundOutwardMayHaveTheirFarFacesCulled) {
  MeshData two = Cube();
  two.Box({0, 0.6f, 0}, {0.8f, 0.2f, 0.8f}, {1, 1, 1, 1}, {1, 1, 1, 1});  // a slab on top, as a tile's rim
  MeshData flipped = Cube();
  std::swap(flipped.indices[1], flipped.indices[2]);  // one triangle wound against its normal
  MeshData quad;
  quad.Quad({-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}, {1, 1, 1, 1});
  MeshData twoSided = quad;
  twoSided.Quad({-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {1, 1, 1, 1});
  struct Case {
    const char* what;
    MeshData mesh;
    bool outsideOnly;
  };
  const Case cases[] = {
      {"a box", Cube(), true},
      {"two boxes, one on the other", two, true},
      {"a box with its top missing", Without(Cube(), 0, 6), false},
      {"a box with one triangle wound inward", flipped, false},
      {"a flat piece seen from one side", quad, false},
      {"a flat piece with a face each way", twoSided, true},
      {"nothing", MeshData{}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.mesh.SeenFromOutsideOnly(), c.outsideOnly) << c.what;

  // A mesh's triangles are turned to agree with its normals when it is
  // registered (a smooth surface's normals are made apart from its
  // triangles), so a closed one may be culled; an open one stays drawn whole.
  Meshes::Register("test_flipped_cube", flipped);
  EXPECT_TRUE(Meshes::Find("test_flipped_cube")->SeenFromOutsideOnly());
  Meshes::Register("test_open_box", [] { return Without(Cube(), 0, 6); });
  EXPECT_FALSE(Meshes::Find("test_open_box")->SeenFromOutsideOnly());
}

TEST(Coverage, ACulledCubeCoversItsOutlineOnceAndUnculledTwice) {
  // A unit cube at the middle of the view, seen from a corner above.
  MeshData cube = Cube();
  MeshBatch batch{"cube", &cube, false, {}, true};
  batch.instances.push_back({glm::mat4(1), {1, 1, 1, 1}});
  const glm::mat4 viewProj = glm::perspective(glm::radians(45.0f), 540.0f / 960.0f, 0.3f, 100.0f) *
                             glm::lookAt(Vector3{3, 4, 5}, Vector3{0, 0, 0}, Vector3{0, 1, 0});
  const double culled = BatchCoverage(batch, viewProj, kScreen);
  batch.cullBack = false;
  const double all = BatchCoverage(batch, viewProj, kScreen);
  EXPECT_GT(culled, 1000.0);
  EXPECT_NEAR(all, 2 * culled, 1.0);
}

}  // namespace
}  // namespace tf::test
