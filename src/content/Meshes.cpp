#include "content/Meshes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "content/Tuning.h"
#include "engine/Function.h"
#include "engine/render/Mesh.h"
#include "progress/GiftController.h"

namespace tf::content {

namespace {

constexpr float kPi = 3.14159265f;
const Color kWhite{1, 1, 1, 1};

constexpr float kHalf = SKIN_HALF_SIZE;

Color Shade(const Color& c, float k) {
  return {c.r * k, c.g * k, c.b * k, c.a};
}
Color Mixed(const Color& a, const Color& b, float t) {
  return Color::Lerp(a, b, std::clamp(t, 0.0f, 1.0f));
}

// A small integer hash: the same speckles on every start.
std::uint32_t Hash(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0) {
  std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return h;
}

// A cube of edge `e` in one colour, lighter on top.
void Block(MeshData& m, const Vector3& at, const Vector3& size, const Color& c) {
  m.Box(at, size, c, Shade(c, 0.82f));
}

void SmoothVertex(MeshData& m, const Vector3& p, const Vector3& n, const Color& c) {
  m.vertices.insert(m.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b});
}

// A smooth parametric surface over a grid: `at(u, v)` is the point (u runs
// around, v from bottom to top, both in [0, 1]), `paint(u, v, p)` its
// colour. Normals point away from `inside`.
void Surface(MeshData& m, int segU, int segV, const Function<Vector3(float, float)>& at,
             const Function<Color(float, float, const Vector3&)>& paint, const Vector3& inside) {
  const auto base = static_cast<std::uint16_t>(m.vertices.size() / MeshData::FLOATS_PER_VERTEX);
  const float e = 1e-3f;
  for (int j = 0; j <= segV; ++j) {
    for (int i = 0; i <= segU; ++i) {
      const float u = static_cast<float>(i) / segU, v = static_cast<float>(j) / segV;
      const Vector3 p = at(u, v);
      const Vector3 du = at(u + e, v) - at(u - e, v);
      const Vector3 dv = at(u, std::min(1.0f, v + e)) - at(u, std::max(0.0f, v - e));
      Vector3 n = glm::cross(du, dv);
      if (glm::length(n) < 1e-9f) n = p - inside;
      n = glm::normalize(n);
      if (glm::dot(n, p - inside) < 0) n = -n;
      SmoothVertex(m, p, n, paint(u, v, p));
    }
  }
  const int row = segU + 1;
  for (int j = 0; j < segV; ++j) {
    for (int i = 0; i < segU; ++i) {
      const auto a = static_cast<std::uint16_t>(base + j * row + i);
      const auto b = static_cast<std::uint16_t>(a + 1), c = static_cast<std::uint16_t>(a + row + 1),
                 d = static_cast<std::uint16_t>(a + row);
      m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
    }
  }
}

float SignedPow(float x, float e) {
  return std::copysign(std::pow(std::abs(x), e), x);
}

// A superellipsoid: `e` 1 is an ellipsoid, small values a rounded box.
Vector3 Super(float u, float v, const Vector3& r, float e) {
  const float theta = 2 * kPi * u, phi = kPi * (v - 0.5f);
  const float c = SignedPow(std::cos(phi), e);
  return {r.x * c * SignedPow(std::cos(theta), e), r.y * SignedPow(std::sin(phi), e),
          r.z * c * SignedPow(std::sin(theta), e)};
}

void Blob(MeshData& m, const Vector3& centre, const Vector3& radii, const Color& c, float e = 1, int segU = 18,
          int segV = 12) {
  Surface(
      m, segU, segV, [&](float u, float v) { return centre + Super(u, v, radii, e); },
      [&](float, float, const Vector3&) { return c; }, centre);
}

// A cube with rounded edges: the surface |x/h.x|^k + |y/h.y|^k + |z/h.z|^k = 1
// (larger k, sharper edges), six grids of smooth vertices crowded towards
// the edges; `paint(face, p)` colours a point, faces +y, -y, +z, -z, +x, -x.
void RoundCube(MeshData& m, const Vector3& half, float k, int cells,
               const Function<Color(int, const Vector3&)>& paint) {
  const int axes[6][3] = {{1, 0, 2}, {1, 0, 2}, {2, 0, 1}, {2, 0, 1}, {0, 2, 1}, {0, 2, 1}};
  for (int face = 0; face < 6; ++face) {
    const float sign = face % 2 == 0 ? 1.0f : -1.0f;
    const auto base = static_cast<std::uint16_t>(m.vertices.size() / MeshData::FLOATS_PER_VERTEX);
    for (int j = 0; j <= cells; ++j) {
      for (int i = 0; i <= cells; ++i) {
        const float a = std::sin((static_cast<float>(i) / cells * 2 - 1) * kPi / 2);
        const float b = std::sin((static_cast<float>(j) / cells * 2 - 1) * kPi / 2);
        Vector3 d{0, 0, 0};
        d[axes[face][0]] = sign;
        d[axes[face][1]] = a;
        d[axes[face][2]] = b;
        const float f =
            std::pow(std::pow(std::abs(d.x), k) + std::pow(std::abs(d.y), k) + std::pow(std::abs(d.z), k), 1 / k);
        const Vector3 q = d / f;
        Vector3 n;
        for (int c = 0; c < 3; ++c) n[c] = std::copysign(std::pow(std::abs(q[c]), k - 1), q[c]) / half[c];
        const Vector3 p = q * half;
        SmoothVertex(m, p, glm::normalize(n), paint(face, p));
      }
    }
    const int row = cells + 1;
    for (int j = 0; j < cells; ++j) {
      for (int i = 0; i < cells; ++i) {
        const auto v = static_cast<std::uint16_t>(base + j * row + i);
        m.indices.insert(m.indices.end(),
                         {v, static_cast<std::uint16_t>(v + 1), static_cast<std::uint16_t>(v + row + 1), v,
                          static_cast<std::uint16_t>(v + row + 1), static_cast<std::uint16_t>(v + row)});
      }
    }
  }
}

// `part` placed by `placement` into `into` (positions and normals).
void Append(MeshData& into, const MeshData& part, const glm::mat4& placement) {
  const auto base = static_cast<std::uint16_t>(into.vertices.size() / MeshData::FLOATS_PER_VERTEX);
  const glm::mat3 turn(placement);
  for (size_t i = 0; i < part.vertices.size(); i += MeshData::FLOATS_PER_VERTEX) {
    const glm::vec4 p = placement * glm::vec4(part.vertices[i], part.vertices[i + 1], part.vertices[i + 2], 1);
    const Vector3 n = glm::normalize(turn * Vector3(part.vertices[i + 3], part.vertices[i + 4], part.vertices[i + 5]));
    into.vertices.insert(into.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, part.vertices[i + 6], part.vertices[i + 7],
                                               part.vertices[i + 8]});
  }
  for (std::uint16_t k : part.indices) into.indices.push_back(static_cast<std::uint16_t>(base + k));
}

glm::mat4 Place(const Vector3& at, const Vector3& eulerDegrees = {0, 0, 0}, const Vector3& scale = {1, 1, 1}) {
  return glm::translate(glm::mat4(1), at) * glm::mat4_cast(QuaternionFromEuler(eulerDegrees)) *
         glm::scale(glm::mat4(1), scale);
}

// A flat face of a box made of cells, each painted on its own: `origin` is
// a corner, `du`/`dv` the whole face's edges, `paint(i, j)` a cell's colour.
void CellFace(MeshData& m, const Vector3& origin, const Vector3& du, const Vector3& dv, int cells,
              const Function<Color(int, int)>& paint) {
  const float k = 1.0f / cells;
  for (int j = 0; j < cells; ++j) {
    for (int i = 0; i < cells; ++i) {
      const Vector3 a = origin + du * (i * k) + dv * (j * k);
      const Vector3 b = a + du * k, c = b + dv * k, d = a + dv * k;
      m.Quad(a, b, c, d, paint(i, j));
    }
  }
}

// The six faces of a box of half size `h` around the origin as cell grids;
// `paint(face, i, j)` with faces +y, -y, +z, -z, +x, -x; on the four sides
// j counts the rows from the bottom up.
void CellBox(MeshData& m, float h, int cells, const Function<Color(int, int, int)>& paint) {
  const Vector3 x{2 * h, 0, 0}, y{0, 2 * h, 0}, z{0, 0, 2 * h};
  CellFace(m, {-h, h, h}, x, -z, cells, [&](int i, int j) { return paint(0, i, j); });
  CellFace(m, {-h, -h, -h}, x, z, cells, [&](int i, int j) { return paint(1, i, j); });
  CellFace(m, {-h, -h, h}, x, y, cells, [&](int i, int j) { return paint(2, i, j); });
  CellFace(m, {h, -h, -h}, -x, y, cells, [&](int i, int j) { return paint(3, i, j); });
  CellFace(m, {h, -h, h}, -z, y, cells, [&](int i, int j) { return paint(4, i, j); });
  CellFace(m, {-h, -h, -h}, z, y, cells, [&](int i, int j) { return paint(5, i, j); });
}

// A flat polygon with rounded-off corners (an octagon), facing `normal`.
void Sticker(MeshData& m, const Vector3& centre, const Vector3& du, const Vector3& dv, float half, float cut,
             const Color& c) {
  const float a = half, b = half - cut;
  const Vector3 corners[8] = {centre + du * a + dv * b, centre + du * b + dv * a, centre - du * b + dv * a,
                              centre - du * a + dv * b, centre - du * a - dv * b, centre - du * b - dv * a,
                              centre + du * b - dv * a, centre + du * a - dv * b};
  for (int k = 1; k < 7; ++k) m.Triangle(corners[0], corners[k], corners[k + 1], c);
}

// ---------------------------------------------------------------------------

MeshData Tile() {
  MeshData m;
  const float s = tuning::TILE_SIZE - 0.25f;
  // A bevel of lighter rim on top reads as a tile edge at any colour. It
  // comes first, so that the depth test spares the top under it.
  m.Box({0, 0.52f, 0}, {s * 0.86f, 0.04f, s * 0.86f}, Shade(kWhite, 1.06f), Shade(kWhite, 1.0f));
  m.Box({0, 0, 0}, {s, tuning::TILE_THICKNESS, s}, kWhite, Shade(kWhite, 0.72f));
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
      const Vector3 a = c + Vector3{-r, 0, -r}, b = c + Vector3{r, 0, -r}, d = c + Vector3{r, 0, r},
                    e = c + Vector3{-r, 0, r};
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
    const float a0 = 2 * kPi * i / n, a1 = 2 * kPi * (i + 1) / n;
    const Vector3 g0{r * std::cos(a0), 0, r * std::sin(a0)}, g1{r * std::cos(a1), 0, r * std::sin(a1)};
    const Vector3 t0{table * std::cos(a0), top, table * std::sin(a0)},
        t1{table * std::cos(a1), top, table * std::sin(a1)};
    const float k = (i % 2) ? 1.0f : 0.8f;
    m.Quad(g0, t0, t1, g1, Shade(c, 1.1f * k));
    m.Triangle(Vector3{0, top, 0}, t1, t0, Shade(c, 1.25f));
    m.Triangle(g1, Vector3{0, bottom, 0}, g0, Shade(c, 0.7f * k));
  }
  return m;
}

// ---- the skins ----

// The plain cube: white, its edges softly rounded.
MeshData PlainCube() {
  MeshData m;
  const Color white{0.97f, 0.97f, 1.0f, 1};
  RoundCube(m, Vector3{kHalf * 0.92f}, 8, 10,
            [&](int face, const Vector3&) { return face == 0 ? white : Shade(white, 0.93f); });
  return m;
}

// The chicken: a round white body with a fanned tail, a head with a red comb
// and wattle, an orange beak and black eyes, two wings and two legs.
const Color kFeather{1.0f, 0.99f, 0.95f, 1};
const Color kWing{0.95f, 0.92f, 0.84f, 1};
const Color kComb{0.93f, 0.12f, 0.13f, 1};
const Color kBeak{1.0f, 0.62f, 0.1f, 1};
const Color kEye{0.05f, 0.05f, 0.08f, 1};

MeshData ChickenBody() {
  MeshData m;
  Surface(
      m, 24, 16,
      [](float u, float v) {
        return Super(u, v, {0.6f, 0.48f, 0.7f}, 0.6f);
      },
      [](float, float v, const Vector3&) { return Mixed(Shade(kFeather, 0.9f), kFeather, v * 1.6f); }, {0, 0, 0});
  // The tail: three feathers fanned up and back.
  for (int k = -1; k <= 1; ++k) {
    MeshData feather;
    Blob(feather, {0, 0, 0}, {0.09f, 0.3f, 0.14f}, Shade(kFeather, 0.97f), 0.8f, 12, 8);
    Append(m, feather, Place({0.16f * k, 0.28f, -0.62f}, {-38, 0, -18.0f * k}));
  }
  return m;
}

MeshData ChickenHead() {
  MeshData m;
  Surface(
      m, 20, 14, [](float u, float v) { return Super(u, v, Vector3{0.34f}, 0.7f); },
      [](float, float, const Vector3&) { return kFeather; }, {0, 0, 0});
  // The comb: three red lobes along the top, the middle one tallest.
  Blob(m, {0, 0.36f, -0.12f}, {0.09f, 0.13f, 0.11f}, kComb, 1, 12, 8);
  Blob(m, {0, 0.42f, 0.02f}, {0.1f, 0.16f, 0.12f}, kComb, 1, 12, 8);
  Blob(m, {0, 0.36f, 0.16f}, {0.09f, 0.12f, 0.1f}, kComb, 1, 12, 8);
  Blob(m, {0, -0.2f, 0.33f}, {0.07f, 0.11f, 0.06f}, kComb, 1, 10, 8);  // the wattle
  // The beak: a four-sided point sticking out in front.
  const Vector3 tip{0, -0.02f, 0.74f};
  const Vector3 a{-0.13f, 0.08f, 0.27f}, b{0.13f, 0.08f, 0.27f}, c{0.13f, -0.12f, 0.27f}, d{-0.13f, -0.12f, 0.27f};
  m.Triangle(b, a, tip, Shade(kBeak, 1.05f));
  m.Triangle(c, b, tip, kBeak);
  m.Triangle(d, c, tip, Shade(kBeak, 0.85f));
  m.Triangle(a, d, tip, kBeak);
  // Eyes on both sides, each with a glint.
  for (float side : {-1.0f, 1.0f}) {
    Blob(m, {side * 0.3f, 0.08f, 0.15f}, {0.05f, 0.075f, 0.075f}, kEye, 1, 10, 8);
    Blob(m, {side * 0.345f, 0.11f, 0.18f}, Vector3{0.02f}, Color{1.6f, 1.6f, 1.6f, 1}, 1, 6, 4);
  }
  return m;
}

MeshData ChickenWing(float side) {
  // Hangs from its shoulder at the origin.
  MeshData m;
  Surface(
      m, 18, 12,
      [](float u, float v) {
        return Vector3{0.02f, -0.2f, -0.06f} + Super(u, v, {0.1f, 0.27f, 0.42f}, 0.75f);
      },
      [](float, float v, const Vector3&) { return Mixed(Shade(kWing, 0.82f), kWing, v * 1.5f); },
      {0.02f, -0.2f, -0.06f});
  if (side < 0) {
    for (size_t i = 0; i < m.vertices.size(); i += MeshData::FLOATS_PER_VERTEX) {
      m.vertices[i] = -m.vertices[i];
      m.vertices[i + 3] = -m.vertices[i + 3];
    }
  }
  return m;
}

MeshData ChickenLeg() {
  // Hangs from its hip at the origin, down to the toes at y = -0.26.
  MeshData m;
  Block(m, {0, -0.12f, 0}, {0.07f, 0.26f, 0.07f}, kBeak);
  for (int k = -1; k <= 1; ++k) {
    MeshData toe;
    Block(toe, {0, 0, 0.1f}, {0.05f, 0.04f, 0.22f}, kBeak);
    Append(m, toe, Place({0, -0.25f, 0}, {0, 28.0f * k, 0}));
  }
  return m;
}

// The dirt block: speckled earth with a grass top whose edge hangs down the
// sides unevenly, and a few tufts of grass.
MeshData DirtBlock() {
  MeshData m;
  constexpr int kCells = 8;
  const Color earth[4] = {
      {0.55f, 0.37f, 0.22f, 1}, {0.47f, 0.3f, 0.17f, 1}, {0.62f, 0.43f, 0.27f, 1}, {0.41f, 0.26f, 0.15f, 1}};
  const Color grass[4] = {
      {0.4f, 0.74f, 0.26f, 1}, {0.34f, 0.66f, 0.22f, 1}, {0.47f, 0.8f, 0.3f, 1}, {0.3f, 0.6f, 0.2f, 1}};
  const Color stone{0.62f, 0.6f, 0.57f, 1};
  CellBox(m, kHalf * 0.95f, kCells, [&](int face, int i, int j) {
    const std::uint32_t h =
        Hash(static_cast<std::uint32_t>(face), static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j));
    if (face == 0) return grass[h % 4];
    if (face == 1) return (h % 11 == 0) ? stone : earth[h % 4];
    // The grass lip: one or two cells deep, by column.
    const int lip = 1 + static_cast<int>(Hash(static_cast<std::uint32_t>(face), static_cast<std::uint32_t>(i), 99) % 2);
    if (j >= kCells - lip) return grass[h % 4];
    return (h % 13 == 0) ? stone : earth[h % 4];
  });
  for (int k = 0; k < 5; ++k) {
    const std::uint32_t h = Hash(7, static_cast<std::uint32_t>(k));
    const float x = (static_cast<float>(h % 100) / 100 - 0.5f) * 1.1f,
                z = (static_cast<float>((h >> 8) % 100) / 100 - 0.5f) * 1.1f;
    for (int blade = -1; blade <= 1; ++blade) {
      MeshData b;
      Block(b, {0, 0.08f, 0}, {0.05f, 0.16f + 0.04f * static_cast<float>(blade * blade), 0.05f},
            grass[(h + static_cast<std::uint32_t>(blade + 1)) % 4]);
      Append(m, b, Place({x + 0.05f * blade, kHalf * 0.95f, z}, {0, 40.0f * k, 22.0f * blade}));
    }
  }
  return m;
}

// The puzzle cube: a black body with rounded edges and nine stickers on each
// face, in the usual colours (white opposite yellow, green opposite blue,
// red opposite orange).
MeshData PuzzleCube() {
  MeshData m;
  const float h = kHalf * 0.9f;
  RoundCube(m, Vector3{h}, 16, 10, [](int, const Vector3&) { return Color{0.07f, 0.07f, 0.08f, 1}; });
  struct Side {
    Vector3 normal, du, dv;
    Color color;
  };
  const Side sides[6] = {{{0, 1, 0}, {1, 0, 0}, {0, 0, -1}, {1, 1, 1, 1}},
                         {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0.84f, 0.08f, 1}},
                         {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0.1f, 0.68f, 0.26f, 1}},
                         {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}, {0.12f, 0.34f, 0.9f, 1}},
                         {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}, {0.88f, 0.1f, 0.12f, 1}},
                         {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0.5f, 0.05f, 1}}};
  const float cell = 2 * h / 3;
  for (const Side& s : sides) {
    for (int i = -1; i <= 1; ++i) {
      for (int j = -1; j <= 1; ++j) {
        Sticker(m, s.normal * (h + 0.012f) + s.du * (cell * i) + s.dv * (cell * j), s.du, s.dv, cell * 0.42f,
                cell * 0.12f, s.color);
      }
    }
  }
  return m;
}

// The slime: a soft green dome, darker at its foot, glossy highlights on
// top and two big eyes in front.
MeshData SlimeBody() {
  MeshData m;
  // A round dome over a wide, flattened foot that sags a little to the sides.
  auto at = [](float u, float v) {
    const float phi = kPi * (v - 0.5f), a = 2 * kPi * u;
    const float sn = std::sin(phi), cs = std::max(0.0f, std::cos(phi));
    float r, y;
    if (sn >= 0) {
      r = 0.88f * cs;
      y = -0.3f + 0.78f * sn;
    } else {
      r = 0.88f * std::pow(cs, 0.7f) * (1 + 0.03f * std::sin(3 * a));
      y = -0.3f - 0.5f * std::pow(-sn, 0.7f);
    }
    return Vector3{r * std::cos(a), y, r * std::sin(a)};
  };
  const Color top{0.42f, 0.9f, 0.4f, 1}, foot{0.18f, 0.56f, 0.24f, 1};
  Surface(m, 32, 24, at, [&](float, float, const Vector3& p) { return Mixed(foot, top, (p.y + 0.8f) / 1.1f); },
          {0, -0.3f, 0});
  // Gloss: bright spots where the light catches the top.
  const Color gloss{1.7f, 1.8f, 1.7f, 1};
  Blob(m, {0.16f, 0.44f, -0.2f}, {0.2f, 0.05f, 0.12f}, gloss, 1, 12, 6);
  Blob(m, {-0.24f, 0.38f, -0.3f}, {0.07f, 0.035f, 0.05f}, gloss, 1, 8, 4);
  Blob(m, {0.58f, 0.02f, -0.52f}, {0.06f, 0.1f, 0.04f}, gloss, 1, 8, 4);
  // Eyes bulging from the top of its front: white, a black pupil, a glint.
  for (float side : {-1.0f, 1.0f}) {
    Blob(m, {side * 0.23f, 0.38f, 0.4f}, {0.15f, 0.17f, 0.13f}, Color{1.05f, 1.05f, 1.05f, 1}, 1, 14, 10);
    Blob(m, {side * 0.23f, 0.4f, 0.51f}, {0.08f, 0.095f, 0.04f}, kEye, 1, 10, 8);
    Blob(m, {side * 0.2f, 0.45f, 0.55f}, Vector3{0.025f}, Color{1.6f, 1.6f, 1.6f, 1}, 1, 6, 4);
  }
  return m;
}

// The pumpkin: a squat orange gourd of ten ribs with dark grooves, dimpled
// at the top, a curved stem and a leaf.
MeshData Pumpkin() {
  MeshData m;
  constexpr int kRibs = 10;
  auto at = [](float u, float v) {
    const float a = 2 * kPi * u, phi = kPi * (v - 0.5f);
    const float groove = 0.5f - 0.5f * std::cos(kRibs * a);  // 0 in a groove, 1 on a rib
    const float r = 0.86f * (0.9f + 0.1f * std::sqrt(groove)) * std::cos(phi);
    float y = 0.62f * std::sin(phi);
    // Dimples where the stem and the foot sit.
    y -=
        0.16f * std::pow(std::max(0.0f, std::sin(phi)), 10.0f) - 0.1f * std::pow(std::max(0.0f, -std::sin(phi)), 10.0f);
    return Vector3{r * std::cos(a), y, r * std::sin(a)};
  };
  const Color rib{1.0f, 0.56f, 0.1f, 1}, groove{0.78f, 0.34f, 0.04f, 1}, crown{0.95f, 0.62f, 0.18f, 1};
  Surface(m, 60, 20, at,
          [&](float u, float, const Vector3& p) {
            const float g = 0.5f - 0.5f * std::cos(kRibs * 2 * kPi * u);
            const Color c = Mixed(groove, rib, std::sqrt(g));
            return p.y > 0.42f ? Mixed(c, crown, (p.y - 0.42f) * 6) : c;
          },
          {0, 0, 0});
  // The stem: a tapering, bending stalk.
  const Color stem{0.46f, 0.4f, 0.16f, 1}, stemTop{0.62f, 0.56f, 0.3f, 1};
  Surface(
      m, 10, 6,
      [](float u, float v) {
        const float a = 2 * kPi * u, r = 0.1f - 0.035f * v;
        const Vector3 axis{0.12f * v * v, 0.4f + 0.36f * v, 0.04f * v};
        return axis + Vector3{r * std::cos(a), 0, r * std::sin(a)};
      },
      [&](float, float v, const Vector3&) { return Mixed(stem, stemTop, v); }, {0.05f, 0.6f, 0.02f});
  m.Triangle({0.12f - 0.065f, 0.76f, 0.04f}, {0.12f, 0.76f, 0.04f + 0.065f}, {0.12f + 0.065f, 0.76f, 0.04f}, stemTop);
  m.Triangle({0.12f - 0.065f, 0.76f, 0.04f}, {0.12f + 0.065f, 0.76f, 0.04f}, {0.12f, 0.76f, 0.04f - 0.065f}, stemTop);
  // A leaf lying on the crown.
  MeshData leaf;
  Blob(leaf, {0, 0, 0}, {0.26f, 0.025f, 0.13f}, Color{0.3f, 0.62f, 0.2f, 1}, 0.9f, 14, 6);
  Append(m, leaf, Place({-0.26f, 0.5f, 0.08f}, {12, -25, -14}));
  return m;
}

// The magic cube: a crystal block with a bright rune on every face and a
// glowing frame. In the run it is pale and its material gives its colour;
// its picture shows a face in each of its colours.
MeshData MagicCube(const Function<Color(int)>& faceTint) {
  MeshData m;
  constexpr int kCells = 12;
  CellBox(m, kHalf * 0.88f, kCells, [&](int face, int i, int j) {
    // Face coordinates in [-1, 1] at the cell's centre.
    const float a = (static_cast<float>(i) + 0.5f) / kCells * 2 - 1,
                b = (static_cast<float>(j) + 0.5f) / kCells * 2 - 1;
    const float ring = std::abs(a) + std::abs(b);
    const float edge = std::max(std::abs(a), std::abs(b));
    float k = 0.7f;
    if (edge > 0.84f) {
      k = 1.25f;  // the frame
    } else if (ring < 0.2f) {
      k = 1.45f;  // the rune's heart
    } else if (ring > 0.45f && ring < 0.7f) {
      k = 1.2f;  // its diamond
    } else if (std::abs(a) < 0.1f || std::abs(b) < 0.1f) {
      k = 1.0f;
    }
    const Color t = faceTint(face);
    return Color{t.r * k, t.g * k, t.b * k, 1};
  });
  return m;
}

// A bright band that sweeps across a face of the magic cube.
MeshData Glint() {
  MeshData m;
  const float w = 0.05f, h = kHalf * 0.88f * 0.94f;
  m.Quad({-w, -h, 0}, {w, -h, 0}, {w, h, 0}, {-w, h, 0}, Color{2.2f, 2.2f, 2.2f, 1});
  return m;
}

// A four-pointed star of light, seen from any side.
MeshData Sparkle() {
  MeshData m;
  const Color glow{2.2f, 2.2f, 2.0f, 1};
  const float r = 0.4f, w = 0.08f;
  for (int plane = 0; plane < 2; ++plane) {
    const Vector3 side = plane == 0 ? Vector3{1, 0, 0} : Vector3{0, 0, 1};
    const Vector3 up{0, 1, 0};
    const Vector3 o{0, 0, 0};
    for (const Vector3& d : {up, -up, side, -side}) {
      const Vector3 across = glm::cross(d, plane == 0 ? Vector3{0, 0, 1} : Vector3{1, 0, 0});
      m.Triangle(o + across * w, o + d * r, o - across * w, glow);
    }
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

// The mesh of a piece, placed where the piece hangs at rest.
glm::mat4 RestPlacement(const std::vector<SkinPiece>& pieces, size_t index) {
  glm::mat4 placement(1);
  for (int k = static_cast<int>(index); k >= 0; k = pieces[static_cast<size_t>(k)].parent) {
    placement = Place(pieces[static_cast<size_t>(k)].pivot, pieces[static_cast<size_t>(k)].eulerAngles) * placement;
  }
  return placement;
}

// A skin whole, as its store picture shows it (`body` in place of its
// first piece's mesh when given); glints that only flash are left out.
MeshData Whole(const std::string& skin, const MeshData* body = nullptr) {
  MeshData whole;
  const std::vector<SkinPiece>& pieces = SkinPieces(skin);
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i].name.rfind("Glint", 0) == 0) continue;
    const MeshData* mesh = i == 0 && body ? body : Meshes::Find(pieces[i].mesh);
    if (mesh) Append(whole, *mesh, RestPlacement(pieces, i));
  }
  return whole;
}

}  // namespace

const std::vector<MagicTexture>& MagicTextures() {
  static const std::vector<MagicTexture> textures = {{"magic_violet", {0.62f, 0.4f, 0.95f, 1}},
                                                     {"magic_teal", {0.2f, 0.8f, 0.78f, 1}},
                                                     {"magic_amber", {1.0f, 0.72f, 0.2f, 1}},
                                                     {"magic_rose", {0.98f, 0.45f, 0.62f, 1}}};
  return textures;
}

void RegisterMeshes() {
  // Each is made when first asked for: a headless run makes none.
  Meshes::Register("tile", [] { return Tile(); });
  Meshes::Register("spikes", [] { return Spikes(); });
  Meshes::Register("diamond", [] { return Gem({0.45f, 0.85f, 1.0f, 1}); });
  Meshes::Register("ruby", [] { return Gem({0.95f, 0.15f, 0.3f, 1}); });
  Meshes::Register("skin_Cube", [] { return PlainCube(); });
  Meshes::Register("skin_Chicken_Body", [] { return ChickenBody(); });
  Meshes::Register("skin_Chicken_Head", [] { return ChickenHead(); });
  Meshes::Register("skin_Chicken_WingLeft", [] { return ChickenWing(1); });
  Meshes::Register("skin_Chicken_WingRight", [] { return ChickenWing(-1); });
  Meshes::Register("skin_Chicken_Leg", [] { return ChickenLeg(); });
  Meshes::Register("skin_Dirt", [] { return DirtBlock(); });
  Meshes::Register("skin_Rubiks", [] { return PuzzleCube(); });
  Meshes::Register("skin_Slime", [] {
    MeshData slime;
    Append(slime, SlimeBody(), glm::translate(glm::mat4(1), -SkinPieces("Slime").front().pivot));
    return slime;
  });
  Meshes::Register("skin_Pumpkin", [] { return Pumpkin(); });
  Meshes::Register("skin_MagicCube", [] { return MagicCube([](int) { return kWhite; }); });
  Meshes::Register("skin_Sparkle", [] { return Sparkle(); });
  Meshes::Register("skin_Glint", [] { return Glint(); });
  Meshes::Register("particle", [] { return Particle(); });
  Meshes::Register("shadow", [] { return Shadow(); });
  // The store's pictures are the skins themselves, put together at rest;
  // the magic cube's shows its colours (the top, front and sides each in one).
  for (const SkinDef& row : SkinDefs()) {
    const std::string skin = row.name;
    if (row.motion != SkinMotion::Magic) {
      Meshes::Register(row.picture, [skin] { return Whole(skin); });
      continue;
    }
    Meshes::Register(row.picture, [skin] {
      const MeshData coloured = MagicCube([](int face) {
        const std::vector<MagicTexture>& t = MagicTextures();
        return t[static_cast<size_t>(face == 0 ? 0 : face == 2 ? 3 : face == 4 ? 1 : 2)].color;
      });
      return Whole(skin, &coloured);
    });
  }
  // The daily gift's skin, wherever the calendar shows it.
  const std::string gift = SkinDefs().at(GiftController::PUMPKIN_INDEX).name;
  Meshes::Register("gift_skin", [gift] { return Whole(gift); });
}

}  // namespace tf::content
