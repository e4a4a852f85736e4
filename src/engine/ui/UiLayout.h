// Where interface elements are: the 9:16 game area in a screen, and each
// element of a canvas in drawing order with its centre in pixels (y up),
// its alpha and the canvas scale. The renderer draws from it and the
// ray-caster hits against it, so what is clicked is what is seen.
#pragma once

#include <vector>

#include "engine/Math.h"

namespace tf {

class GameObject;
class Engine;

struct UiElement {
  GameObject* object;
  Vector2 centre;  // pixels, y up
  float alpha;
  bool interactive;  // no canvas group above it blocks pointer input
};

Rect GameViewport(int width, int height);
// `viewport` is in drawn pixels (the framebuffer's, or the screen's for
// input). `pool`: a pool's canvas, whose direct children stand at screen
// pixels (Screen's, y up, from the screen's lower left corner) unless they
// are laid out by a RectTransform, like every other element.
void LayoutCanvas(GameObject& root, bool pool, const Rect& viewport, std::vector<UiElement>& out);
// Canvas units to pixels in this viewport (reference 1080x1920, matched on height).
inline float CanvasScale(const Rect& viewport) {
  return viewport.height / 1920.0f;
}

// Delivers a click or tap at `screen` (pixels, y up, in a screen of
// `width` x `height`) to the topmost visible button there. True when one took
// it, or when an open question window swallowed it.
bool DeliverClick(Engine& engine, Vector2 screen, int width, int height);
// Gives the lists that layouts and clicks work in their room (at an engine's start).
void ReserveLayoutLists();

}  // namespace tf
