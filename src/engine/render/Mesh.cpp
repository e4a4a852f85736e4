#include "engine/render/Mesh.h"

#include <map>

namespace tf {

void MeshData::Triangle(const Vector3& a, const Vector3& b, const Vector3& c, const Color& color) {
  const Vector3 n = glm::normalize(glm::cross(b - a, c - a));
  for (const Vector3& p : {a, b, c}) {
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

namespace {
struct Entry {
  std::function<MeshData()> make;  // empty once made
  MeshData mesh;
};
std::map<std::string, Entry>& Library() {
  static std::map<std::string, Entry> library;
  return library;
}
}  // namespace

void Meshes::Register(const std::string& name, MeshData mesh) {
  Library()[name] = Entry{nullptr, std::move(mesh)};
}

void Meshes::Register(const std::string& name, std::function<MeshData()> make) {
  Library()[name] = Entry{std::move(make), {}};
}

const MeshData* Meshes::Find(const std::string& name) {
  auto it = Library().find(name);
  if (it == Library().end()) return nullptr;
  Entry& e = it->second;
  if (e.make) {
    // Taken out first: a maker may ask for other meshes.
    std::function<MeshData()> make = std::move(e.make);
    e.make = nullptr;
    e.mesh = make();
  }
  return &e.mesh;
}

}  // namespace tf
