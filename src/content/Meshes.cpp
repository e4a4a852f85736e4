#include "content/Meshes.h"

#include <cmath>

#include "content/Tuning.h"
#include "platform/render/Mesh.h"

namespace tf::content {

namespace {

const Color kWhite{1, 1, 1, 1};

Color Shade(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// A cube of edge `e` in one colour, lighter on top.
void Block(MeshData& m, const Vector3& at, const Vector3& size, const Color& c) { m.Box(at, size, c, Shade(c, 0.82f)); }

MeshData Tile() {
  MeshData m;
  const float s = tuning::TILE_SIZE - 0.25f;
  m.Box({0, 0, 0}, {s, tuning::TILE_THICKNESS, s}, kWhite, Shade(kWhite, 0.72f));
  // A bevel of lighter rim on top reads as a tile edge at any colour.
  m.Box({0, 0.52f, 0}, {s * 0.86f, 0.04f, s * 0.86f}, Shade(kWhite, 1.06f), Shade(kWhite, 1.0f));
  return m;
}

MeshData Spikes() {
  MeshData m;
  const Color steel{0.82f, 0.84f, 0.9f, 1}, dark{0.55f, 0.57f, 0.66f, 1};
  for (int i = -1; i <= 1; ++i) {
    for (int j = -1; j <= 1; ++j) {
      const Vector3 c{i * 1.35f, 0.5f, j * 1.35f};
      const float r = 0.55f, h = 1.3f;
      const Vector3 tip = c + Vector3{0, h, 0};
      const Vector3 a = c + Vector3{-r, 0, -r}, b = c + Vector3{r, 0, -r}, d = c + Vector3{r, 0, r}, e = c + Vector3{-r, 0, r};
      m.Triangle(a, tip, b, steel);
      m.Triangle(b, tip, d, dark);
      m.Triangle(d, tip, e, steel);
      m.Triangle(e, tip, a, dark);
    }
  }
  return m;
}

// A cut gem: a crown of eight facets over a pointed pavilion.
MeshData Gem(const Color& c) {
  MeshData m;
  const int n = 8;
  const float r = 0.5f, top = 0.18f, table = 0.3f, bottom = -0.55f;
  for (int i = 0; i < n; ++i) {
    const float a0 = 2 * 3.14159265f * i / n, a1 = 2 * 3.14159265f * (i + 1) / n;
    const Vector3 g0{r * std::cos(a0), 0, r * std::sin(a0)}, g1{r * std::cos(a1), 0, r * std::sin(a1)};
    const Vector3 t0{table * std::cos(a0), top, table * std::sin(a0)}, t1{table * std::cos(a1), top, table * std::sin(a1)};
    const float k = (i % 2) ? 1.0f : 0.8f;
    m.Quad(g0, t0, t1, g1, Shade(c, 1.1f * k));
    m.Triangle(Vector3{0, top, 0}, t1, t0, Shade(c, 1.25f));
    m.Triangle(g1, Vector3{0, bottom, 0}, g0, Shade(c, 0.7f * k));
  }
  return m;
}

MeshData PlainCube() {
  MeshData m;
  Block(m, {0, 0, 0}, Vector3{tuning::CUBE_SIZE}, Color{0.97f, 0.97f, 1.0f, 1});
  return m;
}

MeshData Chicken() {
  MeshData m;
  const float e = tuning::CUBE_SIZE;
  Block(m, {0, 0, 0}, Vector3{e}, Color{0.98f, 0.97f, 0.92f, 1});
  Block(m, {0, e * 0.55f, 0.1f}, {0.22f, 0.25f, 0.5f}, Color{0.9f, 0.15f, 0.15f, 1});   // comb
  Block(m, {0, 0.1f, e * 0.55f}, {0.3f, 0.16f, 0.2f}, Color{1.0f, 0.62f, 0.1f, 1});    // beak
  Block(m, {0.28f, 0.25f, e * 0.51f}, {0.12f, 0.12f, 0.04f}, Color{0.08f, 0.08f, 0.1f, 1});
  Block(m, {-0.28f, 0.25f, e * 0.51f}, {0.12f, 0.12f, 0.04f}, Color{0.08f, 0.08f, 0.1f, 1});
  return m;
}

MeshData Dirt() {
  MeshData m;
  const float e = tuning::CUBE_SIZE;
  Block(m, {0, -0.1f, 0}, {e, e - 0.2f, e}, Color{0.52f, 0.34f, 0.2f, 1});
  Block(m, {0, e / 2 - 0.1f, 0}, {e + 0.02f, 0.2f, e + 0.02f}, Color{0.35f, 0.7f, 0.25f, 1});
  return m;
}

MeshData Rubiks() {
  MeshData m;
  const float e = tuning::CUBE_SIZE, s = e / 3;
  const Color faces[6] = {{1, 1, 1, 1}, {1, 0.85f, 0.1f, 1}, {0.9f, 0.12f, 0.12f, 1},
                          {1, 0.5f, 0.05f, 1}, {0.1f, 0.35f, 0.9f, 1}, {0.1f, 0.7f, 0.25f, 1}};
  Block(m, {0, 0, 0}, Vector3{e * 0.98f}, Color{0.06f, 0.06f, 0.07f, 1});
  for (int i = -1; i <= 1; ++i) {
    for (int j = -1; j <= 1; ++j) {
      const float a = i * s, b = j * s, h = e / 2, t = 0.03f, w = s * 0.86f;
      m.Box({a, h, b}, {w, t, w}, faces[0], faces[0]);
      m.Box({a, -h, b}, {w, t, w}, faces[1], faces[1]);
      m.Box({a, b, h}, {w, w, t}, faces[2], faces[2]);
      m.Box({a, b, -h}, {w, w, t}, faces[3], faces[3]);
      m.Box({h, a, b}, {t, w, w}, faces[4], faces[4]);
      m.Box({-h, a, b}, {t, w, w}, faces[5], faces[5]);
    }
  }
  return m;
}

MeshData Slime() {
  MeshData m;
  const float e = tuning::CUBE_SIZE;
  Block(m, {0, -0.08f, 0}, {e, e - 0.16f, e}, Color{0.42f, 0.86f, 0.36f, 1});
  Block(m, {0, -0.08f, 0}, {e * 0.7f, e * 0.6f, e * 0.7f}, Color{0.3f, 0.7f, 0.26f, 1});
  Block(m, {0.25f, 0.15f, e * 0.5f}, {0.18f, 0.22f, 0.04f}, Color{0.06f, 0.2f, 0.06f, 1});
  Block(m, {-0.25f, 0.15f, e * 0.5f}, {0.18f, 0.22f, 0.04f}, Color{0.06f, 0.2f, 0.06f, 1});
  return m;
}

MeshData Pumpkin() {
  MeshData m;
  const float e = tuning::CUBE_SIZE;
  const Color orange{1.0f, 0.55f, 0.08f, 1};
  Block(m, {0, 0, 0}, {e, e * 0.9f, e}, orange);
  for (float x : {-0.3f, 0.3f}) Block(m, {x, 0, 0}, {0.08f, e * 0.92f, e + 0.02f}, Shade(orange, 0.8f));
  Block(m, {0, e * 0.55f, 0}, {0.16f, 0.3f, 0.16f}, Color{0.3f, 0.55f, 0.15f, 1});  // stem
  const Color dark{0.2f, 0.08f, 0.0f, 1};
  Block(m, {0.25f, 0.15f, e * 0.51f}, {0.2f, 0.16f, 0.04f}, dark);
  Block(m, {-0.25f, 0.15f, e * 0.51f}, {0.2f, 0.16f, 0.04f}, dark);
  Block(m, {0, -0.2f, e * 0.51f}, {0.6f, 0.1f, 0.04f}, dark);
  return m;
}

MeshData MagicCube() {
  // White, so that the material's colour shows; a bright frame on the edges.
  MeshData m;
  const float e = tuning::CUBE_SIZE;
  Block(m, {0, 0, 0}, Vector3{e}, kWhite);
  for (float y : {-e / 2, e / 2}) {
    m.Box({0, y, e / 2}, {e + 0.04f, 0.08f, 0.08f}, Shade(kWhite, 1.3f), Shade(kWhite, 1.3f));
    m.Box({0, y, -e / 2}, {e + 0.04f, 0.08f, 0.08f}, Shade(kWhite, 1.3f), Shade(kWhite, 1.3f));
  }
  return m;
}

MeshData Particle() {
  MeshData m;
  m.Box({0, 0, 0}, {1, 1, 1}, kWhite, kWhite);
  return m;
}

MeshData Shadow() {
  MeshData m;
  const float r = tuning::CUBE_SIZE * 0.75f;
  m.Quad({-r, 0.02f, -r}, {-r, 0.02f, r}, {r, 0.02f, r}, {r, 0.02f, -r}, kWhite);
  return m;
}

}  // namespace

void RegisterMeshes() {
  Meshes::Register("tile", Tile());
  Meshes::Register("spikes", Spikes());
  Meshes::Register("diamond", Gem({0.45f, 0.85f, 1.0f, 1}));
  Meshes::Register("ruby", Gem({0.95f, 0.15f, 0.3f, 1}));
  Meshes::Register("skin_Cube", PlainCube());
  Meshes::Register("skin_Chicken", Chicken());
  Meshes::Register("skin_Dirt", Dirt());
  Meshes::Register("skin_Rubiks", Rubiks());
  Meshes::Register("skin_Slime", Slime());
  Meshes::Register("skin_Pumpkin", Pumpkin());
  Meshes::Register("skin_MagicCube", MagicCube());
  Meshes::Register("particle", Particle());
  Meshes::Register("shadow", Shadow());
}

}  // namespace tf::content
