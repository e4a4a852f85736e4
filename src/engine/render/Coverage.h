// How many pixels a frame's geometry covers, counted on the CPU from what is
// drawn: each triangle projected, clipped to the near plane and to its
// viewport, its area summed. With no overdraw the opaque, blended and
// interface passes would add up to the framebuffer once; every pixel past
// that is a fragment shaded again. Counted only when asked for (the drawn
// benchmark, the window's fill line), never in a run's ordinary frame.
#pragma once

#include <array>
#include <cstddef>

#include "engine/Math.h"

namespace tf {

class DrawList;
struct MeshBatch;
struct MeshData;

// Where the fill goes, by what draws it.
enum class FillPart : unsigned char {
  Background,  // the gradient and the canvases behind the scene
  Opaque,      // the path, the cube, the gems: faces turned away are culled
  Blended,     // ribbons, bursts, the shadow
  Shapes,      // the interface in front: panels, buttons, icons
  Text,        // letters with their shadows and outlines
  Pictures,    // the store's and the gift's meshes drawn in the interface
};
inline constexpr std::size_t kFillParts = 6;
const char* FillPartName(FillPart part);

struct FillCount {
  std::array<double, kFillParts> pixels{};
  double& operator[](FillPart p) { return pixels[static_cast<std::size_t>(p)]; }
  double operator[](FillPart p) const { return pixels[static_cast<std::size_t>(p)]; }
  double Total() const;
};

// The area in pixels of the polygon `points` (up to 16, in order) inside `box`.
double AreaInBox(const Vector2* points, std::size_t count, const Rect& box);

// The pixels a triangle given in clip space covers in `viewport`, clipped
// to the near plane; 0 for one turned away (clockwise on screen) when
// `cullBack`.
double TriangleCoverage(const glm::vec4& a, const glm::vec4& b, const glm::vec4& c, const Rect& viewport,
                        bool cullBack);

// A mesh through `mvp`; every instance of a batch through `viewProj`, culled as the batch is drawn.
double MeshCoverage(const MeshData& mesh, const glm::mat4& mvp, const Rect& viewport, bool cullBack);
double BatchCoverage(const MeshBatch& batch, const glm::mat4& viewProj, const Rect& viewport);

// The scene's opaque and blended passes of a frame (its interface is counted
// by the renderer, which lays out the letters).
void CountSceneFill(const DrawList& frame, FillCount& fill);

}  // namespace tf
