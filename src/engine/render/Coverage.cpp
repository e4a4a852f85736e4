/*
 * Estimates shaded pixels by geometry instead of rasterising. Scene batches are broken down into
 * instances, then indexed triangles, which are taken to clip space, cut at the near plane,
 * projected to pixels and cut again to the viewport. The areas left are summed without regard to
 * depth, so two triangles over the same pixels count twice. Both cuts share one polygon clipper
 * working on fixed stack arrays.
 */
#include "engine/render/Coverage.h"

#include <cmath>

#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"

namespace tf {

namespace {
// A triangle has at most 4 corners after the near plane, and each of the box's four sides can add
// one more to a convex polygon, so 8 is the most it needs here.
constexpr std::size_t kMaxPoints = 16;

// Keeps the part of `in` on the side of the edge where `inside` holds,
// with the crossing points `cut` finds between an inside and an outside one.
template <class P, class Inside, class Cut>
std::size_t ClipPolygon(const P* in, std::size_t n, P* out, Inside inside, Cut cut) {
  std::size_t m = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const P& a = in[i];
    // The last point pairs with the first, closing the outline; with n at 0 the loop never runs,
    // so there is no modulo by zero.
    const P& b = in[(i + 1) % n];
    const bool ia = inside(a), ib = inside(b);
    if (ia && m < kMaxPoints) out[m++] = a;
    // `cut` runs only when the ends lie on different sides, which keeps its divisor from being
    // zero.
    if (ia != ib && m < kMaxPoints) out[m++] = cut(a, b);
  }
  return m;
}

// Shoelace sum, positive for counter-clockwise order: (0,0), (1,0), (1,1), (0,1) gives 1, and the
// reverse order -1.
double SignedArea(const Vector2* p, std::size_t n) {
  double twice = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Vector2& a = p[i];
    const Vector2& b = p[(i + 1) % n];
    twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return twice / 2;
}
}  // namespace

const char* FillPartName(FillPart part) {
  // Indexed by the enum's value, so the order must follow FillPart.
  static const char* const names[kFillParts] = {"background", "opaque", "blended", "shapes", "text", "pictures"};
  return names[static_cast<std::size_t>(part)];
}

double FillCount::Total() const {
  double sum = 0;
  for (double p : pixels) sum += p;
  return sum;
}

double AreaInBox(const Vector2* points, std::size_t count, const Rect& box) {
  Vector2 a[kMaxPoints], b[kMaxPoints];
  std::size_t n = 0;
  for (; n < count && n < kMaxPoints; ++n) a[n] = points[n];
  const float x0 = box.x, y0 = box.y, x1 = box.x + box.width, y1 = box.y + box.height;
  auto atX = [](float x) {
    return [x](const Vector2& p, const Vector2& q) { return Vector2{x, p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x)}; };
  };
  auto atY = [](float y) {
    return [y](const Vector2& p, const Vector2& q) { return Vector2{p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y), y}; };
  };
  // Each pass reads one buffer and writes the other; after four the result is back in `a`.
  n = ClipPolygon(
      a, n, b, [x0](const Vector2& p) { return p.x >= x0; }, atX(x0));
  n = ClipPolygon(
      b, n, a, [x1](const Vector2& p) { return p.x <= x1; }, atX(x1));
  n = ClipPolygon(
      a, n, b, [y0](const Vector2& p) { return p.y >= y0; }, atY(y0));
  n = ClipPolygon(
      b, n, a, [y1](const Vector2& p) { return p.y <= y1; }, atY(y1));
  return n < 3 ? 0 : std::fabs(SignedArea(a, n));
}

double TriangleCoverage(const glm::vec4& a, const glm::vec4& b, const glm::vec4& c, const Rect& viewport,
                        bool cullBack) {
  // The near plane first (z >= -w), so that every point left is in front of the eye.
  const glm::vec4 tri[3] = {a, b, c};
  glm::vec4 near[kMaxPoints];
  const std::size_t n = ClipPolygon(
      tri, 3, near, [](const glm::vec4& p) { return p.z >= -p.w; },
      [](const glm::vec4& p, const glm::vec4& q) {
        const float dp = p.z + p.w, dq = q.z + q.w;
        // With dp = 1 and dq = -3 the crossing is a quarter of the way from p to q.
        return p + (q - p) * (dp / (dp - dq));
      });
  if (n < 3) return 0;
  Vector2 screen[kMaxPoints];
  for (std::size_t i = 0; i < n; ++i) {
    // Keeps the perspective divide away from zero.
    const float w = std::max(near[i].w, 1e-6f);
    screen[i] = {viewport.x + (near[i].x / w * 0.5f + 0.5f) * viewport.width,
                 viewport.y + (near[i].y / w * 0.5f + 0.5f) * viewport.height};
  }
  // Counter-clockwise on screen faces the eye, as GL takes it.
  if (cullBack && SignedArea(screen, n) <= 0) return 0;
  return AreaInBox(screen, n, viewport);
}

double MeshCoverage(const MeshData& mesh, const glm::mat4& mvp, const Rect& viewport, bool cullBack) {
  auto at = [&mesh, &mvp](std::uint16_t index) {
    const float* v = &mesh.vertices[static_cast<std::size_t>(index) * MeshData::FLOATS_PER_VERTEX];
    return mvp * glm::vec4(v[0], v[1], v[2], 1);
  };
  double sum = 0;
  // Indices left over after the last full triple are ignored: 7 make two triangles.
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    sum += TriangleCoverage(at(mesh.indices[i]), at(mesh.indices[i + 1]), at(mesh.indices[i + 2]), viewport, cullBack);
  }
  return sum;
}

double BatchCoverage(const MeshBatch& batch, const glm::mat4& viewProj, const Rect& viewport) {
  if (!batch.mesh) return 0;
  double sum = 0;
  for (const MeshInstance& instance : batch.instances) {
    sum += MeshCoverage(*batch.mesh, viewProj * instance.model, viewport, batch.CullsBack());
  }
  return sum;
}

// Adds to what `fill` already holds, so counts can build up over several calls.
void CountSceneFill(const DrawList& frame, FillCount& fill) {
  if (!frame.hasCamera) return;
  for (const MeshBatch& b : frame.batches) {
    fill[b.transparent ? FillPart::Blended : FillPart::Opaque] += BatchCoverage(b, frame.viewProj, frame.viewport);
  }
}

}  // namespace tf
