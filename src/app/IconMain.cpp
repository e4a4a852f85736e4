// tilefall_icons SIZE MASKABLE OUT: the page's app icon, drawn from the
// game's own cube (the store's magic cube, its faces in their colours) on the
// menu's dark ground, lit as the game lights its meshes. Writes OUT as raw
// RGBA (SIZE x SIZE, rows from the top) for the site's build to encode as PNG.
// A maskable icon keeps the cube inside the middle 60 %, the part every
// launcher's mask leaves whole, and fills the rest with the ground.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/Meshes.h"
#include "engine/Math.h"
#include "engine/render/Mesh.h"

namespace {

constexpr int kSamples = 4;  // per side of a pixel: 16 samples smooth the edges

struct Canvas {
  int side;
  std::vector<float> rgb, depth;
  explicit Canvas(int s) : side(s), rgb(static_cast<size_t>(s) * s * 3), depth(static_cast<size_t>(s) * s, 1e9f) {}
};

float Edge(const glm::vec2& a, const glm::vec2& b, const glm::vec2& p) {
  return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

void Fill(Canvas& c, const glm::vec3 (&v)[3], const glm::vec3& colour) {
  const glm::vec2 a(v[0]), b(v[1]), d(v[2]);
  const float area = Edge(a, b, d);
  if (std::abs(area) < 1e-9f) return;
  const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, d.x}))));
  const int x1 = std::min(c.side - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, d.x}))));
  const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, d.y}))));
  const int y1 = std::min(c.side - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, d.y}))));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      const float w0 = Edge(b, d, p) / area, w1 = Edge(d, a, p) / area, w2 = Edge(a, b, p) / area;
      if (w0 < 0 || w1 < 0 || w2 < 0) continue;
      const float z = w0 * v[0].z + w1 * v[1].z + w2 * v[2].z;
      const size_t i = static_cast<size_t>(y) * c.side + x;
      if (z >= c.depth[i]) continue;
      c.depth[i] = z;
      c.rgb[i * 3] = colour.r;
      c.rgb[i * 3 + 1] = colour.g;
      c.rgb[i * 3 + 2] = colour.b;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: tilefall_icons SIZE MASKABLE(0|1) OUT.rgba\n");
    return 2;
  }
  const int size = std::atoi(argv[1]);
  const bool maskable = std::string(argv[2]) == "1";
  if (size < 16 || size > 2048) return 2;
  tf::content::RegisterMeshes();
  const tf::MeshData* mesh = tf::Meshes::Find("item_magic");
  if (!mesh) return 1;

  Canvas c(size * kSamples);
  // The menu's ground: dark at the top, a little lighter below.
  const glm::vec3 top(0.06f, 0.06f, 0.09f), bottom(0.16f, 0.13f, 0.24f);
  for (int y = 0; y < c.side; ++y) {
    const glm::vec3 g = glm::mix(top, bottom, static_cast<float>(y) / static_cast<float>(c.side));
    for (int x = 0; x < c.side; ++x) {
      const size_t i = (static_cast<size_t>(y) * c.side + x) * 3;
      c.rgb[i] = g.r;
      c.rgb[i + 1] = g.g;
      c.rgb[i + 2] = g.b;
    }
  }

  // Seen from above a corner, as the game's camera sees the cube.
  const glm::mat4 turn = glm::rotate(glm::mat4(1), glm::radians(35.264f), glm::vec3(1, 0, 0)) *
                         glm::rotate(glm::mat4(1), glm::radians(45.0f), glm::vec3(0, 1, 0));
  const glm::vec3 light = glm::normalize(turn * glm::vec4(-0.45f, -1.0f, 0.3f, 0));
  constexpr int kF = tf::MeshData::FLOATS_PER_VERTEX;
  const size_t count = mesh->vertices.size() / kF;
  std::vector<glm::vec3> at(count), normal(count), colour(count);
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (size_t i = 0; i < count; ++i) {
    const float* f = &mesh->vertices[i * kF];
    at[i] = glm::vec3(turn * glm::vec4(f[0], f[1], f[2], 1));
    normal[i] = glm::vec3(turn * glm::vec4(f[3], f[4], f[5], 0));
    colour[i] = glm::vec3(f[6], f[7], f[8]);
    lo = glm::min(lo, at[i]);
    hi = glm::max(hi, at[i]);
  }
  const float span = std::max(hi.x - lo.x, hi.y - lo.y);
  const float fill = maskable ? 0.56f : 0.74f;
  const float k = fill * static_cast<float>(c.side) / span;
  const glm::vec2 mid((lo.x + hi.x) / 2, (lo.y + hi.y) / 2);
  auto place = [&](const glm::vec3& p) {
    return glm::vec3((p.x - mid.x) * k + static_cast<float>(c.side) / 2,
                     (mid.y - p.y) * k + static_cast<float>(c.side) / 2, -p.z);
  };
  for (size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
    const size_t i0 = mesh->indices[t], i1 = mesh->indices[t + 1], i2 = mesh->indices[t + 2];
    const glm::vec3 v[3] = {place(at[i0]), place(at[i1]), place(at[i2])};
    const glm::vec3 n = glm::normalize(normal[i0] + normal[i1] + normal[i2]);
    if (n.z < 0.01f) continue;  // facing away (the eye is on +z, looking down -z)
    const float diffuse = std::max(glm::dot(n, -light), 0.0f);
    Fill(c, v, glm::min(colour[i0] * (0.55f + 0.55f * diffuse), glm::vec3(1)));
  }

  std::vector<unsigned char> out(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      glm::vec3 sum(0);
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const size_t i = (static_cast<size_t>(y * kSamples + sy) * c.side + (x * kSamples + sx)) * 3;
          sum += glm::vec3(c.rgb[i], c.rgb[i + 1], c.rgb[i + 2]);
        }
      }
      sum /= static_cast<float>(kSamples * kSamples);
      unsigned char* o = &out[(static_cast<size_t>(y) * size + x) * 4];
      for (int ch = 0; ch < 3; ++ch)
        o[ch] = static_cast<unsigned char>(std::lround(std::clamp(sum[ch], 0.0f, 1.0f) * 255));
      o[3] = 255;
    }
  }
  std::FILE* file = std::fopen(argv[3], "wb");
  if (!file) return 1;
  const bool ok = std::fwrite(out.data(), 1, out.size(), file) == out.size();
  return (std::fclose(file) == 0 && ok) ? 0 : 1;
}
