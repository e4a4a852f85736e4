// Where interface elements are: the area the interface is laid out in (the
// device's safe area, while the scene and the background fill the whole
// screen), and each element of a canvas in drawing order with its centre in
// pixels (y up), its alpha and the canvas scale. The renderer draws from it
// and the ray-caster hits against it, so what is clicked is what is seen.
#pragma once

#include <vector>

#include "engine/Math.h"

namespace tf {

class GameObject;
class Engine;

struct UiElement {
  GameObject* object;
  Vector2 centre;  // pixels, y up
  Vector2 size;    // pixels: its rect's, as its anchors and size make it
  float alpha;
  bool interactive;  // no canvas group above it blocks pointer input
};

// The whole screen of `width` x `height` pixels: the scene reaches every edge.
Rect GameViewport(int width, int height);
// The part of that screen the interface stands in: Screen's safe area,
// scaled from Screen's size to `width` x `height`, in whole pixels.
Rect InterfaceArea(int width, int height);
// `viewport` (an InterfaceArea) is in drawn pixels (the framebuffer's, or the screen's for
// input). `pool`: a pool's canvas, whose direct children stand at screen
// pixels (Screen's, y up, from the screen's lower left corner) unless they
// are laid out by a RectTransform, like every other element.
// `scale`: canvas units to pixels, CanvasScale(viewport) when 0. `screen`:
// the whole screen in the same pixels, which stretched elements cover (the
// viewport when null).
void LayoutCanvas(GameObject& root, bool pool, const Rect& viewport, std::vector<UiElement>& out, float scale = 0,
                  const Rect* screen = nullptr);
// Canvas units to pixels in this area: the canvases' scaler (reference
// 1080x1920, matched on the height), but never so large that the
// reference's width spills over the sides of a screen narrower than 9:16.
inline float CanvasScale(const Rect& area) {
  const float byHeight = area.height / 1920.0f, byWidth = area.width / 1080.0f;
  return byHeight < byWidth ? byHeight : byWidth;
}
// The scale at which the reference covers the whole area: the background's,
// which must reach every edge of any screen.
inline float CoverScale(const Rect& area) {
  const float byHeight = area.height / 1920.0f, byWidth = area.width / 1080.0f;
  return byHeight > byWidth ? byHeight : byWidth;
}

// Delivers a click or tap at `screen` (pixels, y up, in a screen of
// `width` x `height`) to the topmost visible button there. True when one took
// it, or when an open question window swallowed it.
bool DeliverClick(Engine& engine, Vector2 screen, int width, int height);
// Gives the lists that layouts and clicks work in their room (before the
// first frame that lays out or clicks, so that no frame of a run allocates).
void ReserveLayoutLists();

}  // namespace tf
