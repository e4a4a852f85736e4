#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/ModalWindow.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Switch.h"

namespace tf {

Rect GameViewport(int w, int h) {
  return {0, 0, static_cast<float>(w), static_cast<float>(h)};
}

Rect InterfaceArea(int w, int h) {
  const Rect safe = Screen::safeArea();
  const float sw = static_cast<float>(std::max(1, Screen::width())),
              sh = static_cast<float>(std::max(1, Screen::height()));
  const float kx = static_cast<float>(w) / sw, ky = static_cast<float>(h) / sh;
  const float x0 = std::round(std::clamp(safe.x, 0.0f, sw) * kx), y0 = std::round(std::clamp(safe.y, 0.0f, sh) * ky);
  const float x1 = std::round(std::clamp(safe.x + safe.width, 0.0f, sw) * kx);
  const float y1 = std::round(std::clamp(safe.y + safe.height, 0.0f, sh) * ky);
  if (x1 <= x0 || y1 <= y0) return GameViewport(w, h);
  return {x0, y0, x1 - x0, y1 - y0};
}

namespace {
struct LayoutStep {
  GameObject* object;
  Vector2 at;    // centre, in pixels
  Vector2 size;  // in pixels: what the children's anchors divide
  float alpha;
  bool interactive;
};
// The layout's and the clicks' working lists, kept from frame to frame and
// given their room when an engine starts, so that no click in a run allocates.
thread_local std::vector<LayoutStep> layoutStack;
thread_local std::vector<const GameObject*> modals;
thread_local std::vector<GameObject*> canvases;
thread_local std::vector<UiElement> elements;
}  // namespace

void AcceptClicks() {
  ReserveLayoutLists();
  Engine::Current().SetClickSink(&DeliverClick);
}

void ReserveLayoutLists() {
  layoutStack.reserve(64);
  modals.reserve(16);
  canvases.reserve(32);
  elements.reserve(512);
}

void LayoutCanvas(GameObject& root, bool pool, const Rect& vp, std::vector<UiElement>& out, float scaleAsked,
                  const Rect* screen) {
  out.clear();
  const Rect whole = screen ? *screen : vp;
  const Vector2 wholeCentre{whole.x + whole.width / 2, whole.y + whole.height / 2};
  const float scale = scaleAsked > 0 ? scaleAsked : CanvasScale(vp);
  const Vector2 centre{vp.x + vp.width / 2, vp.y + vp.height / 2};
  // Depth first, parents before children, children in order.
  // A pool's copies stand at screen pixels (Screen's, from its lower left
  // corner): this many drawn pixels per screen pixel.
  const Rect safe = Screen::safeArea();
  const float pixel = safe.height > 0 ? vp.height / safe.height : 1;
  std::vector<LayoutStep>& stack = layoutStack;
  stack.clear();
  stack.push_back({&root, centre, Vector2{vp.width, vp.height}, 1, true});
  while (!stack.empty()) {
    LayoutStep s = stack.back();
    stack.pop_back();
    GameObject& g = *s.object;
    if (!g.activeInHierarchy()) continue;
    if (auto* group = g.GetComponent<CanvasGroup>()) {
      s.alpha *= group->alpha;
      s.interactive = s.interactive && group->blocksRaycasts;
    }
    if (s.alpha <= 0.003f) continue;
    out.push_back({&g, s.at, s.size, s.alpha, s.interactive});
    for (size_t i = g.children().size(); i-- > 0;) {
      GameObject& child = *g.children()[i];
      Vector2 offset;
      Vector2 size = s.size;
      if (auto* rect = child.GetComponent<RectTransform>(); rect && rect->stretchToScreen) {
        offset = wholeCentre - s.at;
        size = Vector2{whole.width, whole.height};
      } else if (rect) {
        // The anchors pick a part of the parent (a point when they meet);
        // the anchored place, and a tween's offset riding on it, move from
        // the middle of that part.
        const Vector2 mid = (rect->anchorMin + rect->anchorMax) * 0.5f - Vector2{0.5f, 0.5f};
        offset = Vector2{mid.x * s.size.x, mid.y * s.size.y} +
                 (rect->anchoredPosition + Vector2(child.transform().localPosition())) * scale;
        const Vector2 span = rect->anchorMax - rect->anchorMin;
        size = Vector2{span.x * s.size.x, span.y * s.size.y} + rect->sizeDelta * scale;
      } else if (pool && &g == &root) {
        offset = Vector2(child.transform().localPosition()) * pixel - centre;
      } else {
        offset = Vector2(child.transform().localPosition()) * scale;
      }
      stack.push_back({&child, s.at + offset, size, s.alpha, s.interactive});
    }
  }
}

namespace {
bool Inside(const GameObject* g, const GameObject& ancestor) {
  for (; g; g = g->parent()) {
    if (g == &ancestor) return true;
  }
  return false;
}

// A question window holds the screen only where it can be answered: on a
// panel that takes clicks (not one hidden or on its way out).
bool Holds(const ModalWindow& m) {
  if (!m.IsOpen()) return false;
  for (const GameObject* g = m.gameObject().parent(); g; g = g->parent()) {
    if (const auto* group = g->GetComponent<CanvasGroup>(); group && !group->blocksRaycasts) return false;
  }
  return true;
}
}  // namespace

bool DeliverClick(Engine& engine, Vector2 screen, int width, int height) {
  const Rect vp = InterfaceArea(width, height);
  const float scale = CanvasScale(vp);
  // An open question window takes every click: its own controls get theirs,
  // and nothing behind or beside it gets any, also while it fades in.
  modals.clear();
  for (ModalWindow* m : ModalWindow::All()) {
    if (m->isActiveAndEnabled() && m->engine() == &engine && Holds(*m)) {
      modals.push_back(&m->gameObject());
    }
  }
  auto reachable = [](const GameObject* g) {
    if (modals.empty()) return true;
    for (const GameObject* m : modals) {
      if (Inside(g, *m)) return true;
    }
    return false;
  };
  // The canvases that take pointer input, topmost first.
  canvases.clear();
  auto visit = [](const Scene& s) {
    for (const auto& root : s.roots()) {
      if (root->activeInHierarchy() && root->GetComponent<Canvas>() && root->GetComponent<GraphicRaycaster>()) {
        canvases.push_back(root.get());
      }
    }
  };
  for (int i = 0; i < 8; ++i) {
    if (Scene* s = engine.SceneByBuildIndex(i)) visit(*s);
  }
  // A stable insertion sort: a handful of canvases, and no buffer to allocate.
  for (size_t i = 1; i < canvases.size(); ++i) {
    GameObject* c = canvases[i];
    const int order = c->GetComponent<Canvas>()->sortingOrder;
    size_t j = i;
    for (; j > 0 && canvases[j - 1]->GetComponent<Canvas>()->sortingOrder < order; --j) canvases[j] = canvases[j - 1];
    canvases[j] = c;
  }
  for (GameObject* c : canvases) {
    const Rect whole = GameViewport(width, height);
    LayoutCanvas(*c, false, vp, elements, 0, &whole);
    for (size_t i = elements.size(); i-- > 0;) {
      const UiElement& e = elements[i];
      if (!reachable(e.object)) continue;
      if (auto* sw = e.object->GetComponent<Switch>()) {
        if (!sw->interactable || !sw->isActiveAndEnabled() || !e.interactive || e.alpha < 0.5f) continue;
        const Vector2 half = sw->size * scale * 0.5f;
        if (std::abs(screen.x - e.centre.x) <= half.x && std::abs(screen.y - e.centre.y) <= half.y) {
          sw->Toggle();
          return true;
        }
        continue;
      }
      auto* b = e.object->GetComponent<Button>();
      if (!b || !b->interactable || !b->isActiveAndEnabled() || !e.interactive || e.alpha < 0.5f || !b->onClick)
        continue;
      const Vector2 half = b->size * scale * 0.5f;
      if (screen.x >= e.centre.x - half.x && screen.x <= e.centre.x + half.x && screen.y >= e.centre.y - half.y &&
          screen.y <= e.centre.y + half.y) {
        b->onClick();
        return true;
      }
    }
  }
  return !modals.empty();
}

}  // namespace tf
