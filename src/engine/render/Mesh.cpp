/*
 * Builds flat-shaded geometry as interleaved floats with 16-bit indices, and keeps one shared
 * table of meshes by name. Both ways of registering lead through WindByNormals, at once for a
 * finished mesh and inside Find for one still to be made, so what Find returns has its triangles
 * turned to agree with their normals. SeenFromOutsideOnly tests that winding and changes nothing.
 */
#include "engine/render/Mesh.h"

#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace tf {

void MeshData::Triangle(const Vector3& a, const Vector3& b, const Vector3& c, const Color& color) {
  const Vector3 n = glm::normalize(glm::cross(b - a, c - a));
  for (const Vector3& p : {a, b, c}) {
    // Taken before this corner's floats go in, so it is the number the corner is about to get:
    // with one triangle stored, 27 / 9 gives 3.
    indices.push_back(static_cast<std::uint16_t>(vertices.size() / FLOATS_PER_VERTEX));
    vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, color.r, color.g, color.b});
  }
}

void MeshData::Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Color& color) {
  Triangle(a, b, c, color);
  Triangle(a, c, d, color);
}

void MeshData::Box(const Vector3& c, const Vector3& size, const Color& top, const Color& sides) {
  const Vector3 h = size * 0.5f;
  // Corners 0 to 3 go round the low z side and 4 to 7 repeat them at high z; the faces below
  // depend on this order to wind outwards.
  const Vector3 p[8] = {{c.x - h.x, c.y - h.y, c.z - h.z}, {c.x + h.x, c.y - h.y, c.z - h.z},
                        {c.x + h.x, c.y + h.y, c.z - h.z}, {c.x - h.x, c.y + h.y, c.z - h.z},
                        {c.x - h.x, c.y - h.y, c.z + h.z}, {c.x + h.x, c.y - h.y, c.z + h.z},
                        {c.x + h.x, c.y + h.y, c.z + h.z}, {c.x - h.x, c.y + h.y, c.z + h.z}};
  Quad(p[3], p[7], p[6], p[2], top);    // +y
  Quad(p[0], p[1], p[5], p[4], sides);  // -y
  Quad(p[0], p[3], p[2], p[1], sides);  // -z
  Quad(p[4], p[5], p[6], p[7], sides);  // +z
  Quad(p[0], p[4], p[7], p[3], sides);  // -x
  Quad(p[1], p[2], p[6], p[5], sides);  // +x
}

bool MeshData::SeenFromOutsideOnly() const {
  if (indices.empty() || indices.size() % 3 != 0) return false;
  // Places rounded to a ten-thousandth, so that faces that meet at an edge
  // share it although each has its own vertices.
  using Place = std::array<long, 3>;
  auto at = [this](std::uint16_t index) {
    const float* v = &vertices[static_cast<size_t>(index) * FLOATS_PER_VERTEX];
    return Vector3{v[0], v[1], v[2]};
  };
  auto key = [](const Vector3& p) {
    return Place{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
  };
  std::map<std::pair<Place, Place>, int> edges;  // each way along an edge, counted
  for (size_t i = 0; i < indices.size(); i += 3) {
    const std::uint16_t t[3] = {indices[i], indices[i + 1], indices[i + 2]};
    const Vector3 a = at(t[0]), b = at(t[1]), c = at(t[2]);
    const Vector3 facing = glm::cross(b - a, c - a);
    if (glm::length(facing) < 1e-10f) continue;  // no area: covers nothing
    for (std::uint16_t v : t) {
      const float* n = &vertices[static_cast<size_t>(v) * FLOATS_PER_VERTEX + 3];
      // A normal at a right angle fails too, so all three must lean the way the winding faces.
      if (glm::dot(facing, Vector3{n[0], n[1], n[2]}) <= 0) return false;
    }
    const Place k[3] = {key(a), key(b), key(c)};
    for (int e = 0; e < 3; ++e) {
      if (k[e] != k[(e + 1) % 3]) ++edges[{k[e], k[(e + 1) % 3]}];
    }
  }
  for (const auto& [edge, count] : edges) {
    // The counts must match: an edge run twice one way needs two runs back.
    const auto back = edges.find({edge.second, edge.first});
    if (back == edges.end() || back->second != count) return false;
  }
  return true;
}

void MeshData::WindByNormals() {
  auto at = [this](std::uint16_t index, int offset) {
    const float* v = &vertices[static_cast<size_t>(index) * FLOATS_PER_VERTEX + offset];
    return Vector3{v[0], v[1], v[2]};
  };
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const Vector3 a = at(indices[i], 0), b = at(indices[i + 1], 0), c = at(indices[i + 2], 0);
    const Vector3 normals = at(indices[i], 3) + at(indices[i + 1], 3) + at(indices[i + 2], 3);
    // Swapping two corners reverses the turn and leaves the vertices untouched; only the sign
    // matters, so the sum of the normals needs no averaging.
    if (glm::dot(glm::cross(b - a, c - a), normals) < 0) std::swap(indices[i + 1], indices[i + 2]);
  }
}

namespace {
struct Entry {
  Function<MeshData()> make;  // empty once made
  MeshData mesh;
};
// Map entries stay where they are as others are added, so a pointer from Find, and the entry it
// holds while a maker runs, survive new registrations.
std::map<std::string, Entry>& Library() {
  static std::map<std::string, Entry> library;
  return library;
}
}  // namespace

void Meshes::Register(const std::string& name, MeshData mesh) {
  mesh.WindByNormals();
  Library()[name] = Entry{nullptr, std::move(mesh)};
}

void Meshes::Register(const std::string& name, Function<MeshData()> make) {
  Library()[name] = Entry{std::move(make), {}};
}

const MeshData* Meshes::Find(const std::string& name) {
  auto it = Library().find(name);
  if (it == Library().end()) return nullptr;
  Entry& e = it->second;
  if (e.make) {
    // Taken out first: a maker may ask for other meshes.
    Function<MeshData()> make = std::move(e.make);
    // With the maker cleared before it runs, one that asks for its own name gets the still empty
    // mesh instead of running again without end.
    e.make = nullptr;
    e.mesh = make();
    e.mesh.WindByNormals();
  }
  return &e.mesh;
}

}  // namespace tf
