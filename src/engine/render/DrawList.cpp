#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Sort.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderers.h"
#include "engine/render/SpriteLooks.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GradientEffect.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Switch.h"
#include "engine/ui/Text.h"

namespace tf {

namespace {
Color gradientTop{0.36f, 0.55f, 0.86f, 1};
Color gradientBottom{0.93f, 0.72f, 0.78f, 1};

UiItem Box(const GameObject& source, Vector2 centre, Vector2 size, const Color& c) {
  UiItem item;
  item.kind = UiKind::Quad;
  item.source = &source;
  item.centre = centre;
  item.size = size;
  item.color = c;
  item.top = c;
  return item;
}
}  // namespace

void SetBackgroundGradient(const Color& top, const Color& bottom) {
  gradientTop = top;
  gradientBottom = bottom;
}

const MeshBatch* DrawList::Batch(std::string_view mesh, bool transparent) const {
  for (const MeshBatch& b : batches) {
    if (b.name == mesh && b.transparent == transparent && !b.instances.empty()) return &b;
  }
  return nullptr;
}

int DrawList::Instances(std::string_view mesh) const {
  int n = 0;
  for (const MeshBatch& b : batches) {
    if (b.name == mesh) n += static_cast<int>(b.instances.size());
  }
  return n;
}

std::vector<std::string> DrawList::FrontTexts() const {
  std::vector<std::string> texts;
  for (const UiItem& item : front) {
    if (item.kind == UiKind::Text) texts.emplace_back(TextOf(item));
  }
  return texts;
}

// One batch per mesh (and pass): every tile, whatever its colour, goes in
// one instanced draw. Batches stay between frames (cleared, not freed).
MeshBatch* DrawList::BatchFor(const std::string& meshName, bool transparent) {
  const MeshData* m = Meshes::Find(meshName);
  if (!m) return nullptr;
  for (MeshBatch& b : batches) {
    if (b.mesh == m && b.transparent == transparent) return &b;
  }
  batches.push_back({meshName, m, transparent, {}, !transparent && m->SeenFromOutsideOnly()});
  batches.back().instances.reserve(256);
  return &batches.back();
}

void DrawList::AddInstance(const std::string& meshName, const Color& color, bool transparent, const glm::mat4& model) {
  if (MeshBatch* b = BatchFor(meshName, transparent))
    b->instances.push_back({model, {color.r, color.g, color.b, color.a}});
}

void DrawList::Collect(GameObject& g) {
  if (!g.activeInHierarchy()) return;
  if (g.GetComponent<Canvas>()) return;  // interface: drawn apart
  for (const auto& c : g.components()) {
    if (auto* r = dynamic_cast<Renderer*>(c.get())) {
      if (!r->enabled || r->mesh.empty()) continue;
      Color color = r->sharedMaterial && r->sharedMaterial->HasColor("_BaseColor")
                        ? r->sharedMaterial->GetColor("_BaseColor")
                        : Color{1, 1, 1, 1};
      AddInstance(r->mesh, color, false, g.transform().localToWorldMatrix());
    } else if (auto* s = dynamic_cast<SpriteRenderer*>(c.get())) {
      if (!s->sprite || s->color.a <= 0.01f) continue;
      const SpriteLook& look = SpriteLooks::Of(s->sprite->name);
      if (look.mesh.empty()) continue;
      const glm::mat4 m = glm::translate(glm::mat4(1), g.transform().position());
      AddInstance(look.mesh, Color{look.color.r, look.color.g, look.color.b, s->color.a * look.color.a}, true, m);
    } else if (auto* trail = dynamic_cast<TrailRenderer*>(c.get())) {
      if (trail->mesh.empty()) continue;
      MeshBatch* batch = nullptr;  // looked up with the first piece
      const Color& tc = trail->color;
      trail->ForEachSegment(eye_, [&](const glm::mat4& m, float alpha) {
        if (!batch && !(batch = BatchFor(trail->mesh, true))) return;
        batch->instances.push_back({m, {tc.r, tc.g, tc.b, tc.a * alpha}});
      });
    } else if (auto* p = dynamic_cast<ParticleSystem*>(c.get())) {
      if (!p->isPlaying() || p->mesh.empty() || p->particles().empty()) continue;
      MeshBatch* batch = BatchFor(p->mesh, true);
      if (!batch) continue;
      const Vector3 at = g.transform().position();
      const Color& sc = p->startColor;
      for (const ParticleSystem::Particle& particle : p->particles()) {
        glm::mat4 m = glm::translate(glm::mat4(1), at + particle.position);
        if (particle.angle != 0) m = glm::rotate(m, glm::radians(particle.angle), Vector3{0, 1, 0});
        m = glm::scale(m, Vector3{particle.size});
        batch->instances.push_back({m, {sc.r, sc.g, sc.b, sc.a * particle.alpha}});
      }
    }
  }
  for (const auto& child : g.children()) Collect(*child);
}

// A picture drawn from a mesh: the mesh turned to show its front (+z) and
// right side from a little above, fitted into [-1, 1].
void DrawList::Picture(std::vector<UiItem>& out, const GameObject& source, const MeshData& mesh, Vector2 centre,
                       Vector2 size, float alpha) {
  const glm::mat4 turn = glm::rotate(glm::mat4(1), glm::radians(24.0f), Vector3{1, 0, 0}) *
                         glm::rotate(glm::mat4(1), glm::radians(-32.0f), Vector3{0, 1, 0});
  auto fit = pictureFits_.find(&mesh);
  if (fit == pictureFits_.end()) {
    Vector3 lo{1e9f}, hi{-1e9f};
    for (size_t i = 0; i < mesh.vertices.size(); i += MeshData::FLOATS_PER_VERTEX) {
      const Vector3 p(turn * glm::vec4(mesh.vertices[i], mesh.vertices[i + 1], mesh.vertices[i + 2], 1));
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    const float half = std::max({hi.x - lo.x, hi.y - lo.y, 1e-3f}) / 2 * 1.06f;
    fit = pictureFits_.emplace(&mesh, std::make_pair((lo + hi) * 0.5f, half)).first;
  }
  UiItem item;
  item.kind = UiKind::Picture;
  item.source = &source;
  item.centre = centre;
  item.size = size;
  item.color = Color{1, 1, 1, alpha};
  item.mesh = &mesh;
  item.model = glm::scale(glm::mat4(1), Vector3{1 / fit->second.second}) *
               glm::translate(glm::mat4(1), -fit->second.first) * turn;
  out.push_back(item);
}

void DrawList::DrawCanvas(GameObject& root, bool pool, std::vector<UiItem>& out) {
  // The background covers every edge; the rest stands in the safe area.
  LayoutCanvas(root, pool, &out == &behind ? viewport : area, elements_, scale, &viewport);
  for (const UiElement& e : elements_) {
    GameObject& g = *e.object;
    if (auto* img = g.GetComponent<Image>(); img && img->sprite) {
      const Color& tint = img->sprite->tint;
      Color c{img->color.r * tint.r, img->color.g * tint.g, img->color.b * tint.b, img->color.a * tint.a};
      c.a *= e.alpha;
      // The element's own size when it is laid out, else the picture's.
      const Vector2 size = g.GetComponent<RectTransform>() ? e.size : img->sprite->size * scale;
      const SpriteLook& look = SpriteLooks::Of(img->sprite->name);
      if (look.ownColor) c = Color{look.color.r, look.color.g, look.color.b, c.a * look.color.a};
      if (auto* effect = g.GetComponent<GradientEffect>()) {
        // Horizontal bands, bottom (time 0) to top (time 1).
        constexpr int kBands = 16;
        const float yb = e.centre.y - size.y / 2;
        for (int k = 0; k < kBands; ++k) {
          const float t0 = static_cast<float>(k) / kBands, t1 = static_cast<float>(k + 1) / kBands;
          Color b = effect->gradient.Evaluate(t0), t = effect->gradient.Evaluate(t1);
          b.a *= c.a;
          t.a *= c.a;
          const float y0 = yb + size.y * t0, y1 = yb + size.y * t1;
          UiItem band = Box(g, {e.centre.x, (y0 + y1) / 2}, {size.x, y1 - y0}, b);
          band.top = t;
          out.push_back(band);
        }
      } else {
        switch (look.shape) {
          case SpriteShape::Rect: out.push_back(Box(g, e.centre, size, c)); break;
          case SpriteShape::Frame: {
            UiItem frame = Box(g, e.centre, size, c);
            frame.kind = UiKind::Frame;
            frame.thickness = std::max(2.0f, size.x * 0.1f);
            out.push_back(frame);
            break;
          }
          case SpriteShape::Gem: {
            UiItem gem = Box(g, e.centre, {size.x * 0.8f, size.y}, c);
            gem.kind = UiKind::Gem;
            out.push_back(gem);
            break;
          }
          case SpriteShape::Star: {
            UiItem star = Box(g, e.centre, size, c);
            star.kind = UiKind::Star;
            out.push_back(star);
            break;
          }
          case SpriteShape::Cube:
          case SpriteShape::MeshPicture:
            // A mesh of the picture's name is the picture, in its own colours.
            if (const MeshData* mesh =
                    look.shape == SpriteShape::MeshPicture ? Meshes::Find(img->sprite->name) : nullptr) {
              Picture(out, g, *mesh, e.centre, size, c.a);
            } else {
              UiItem cube = Box(g, e.centre, {size.x * 0.86f, size.y}, c);
              cube.kind = UiKind::Cube;
              out.push_back(cube);
            }
            break;
        }
      }
    }
    if (auto* sw = g.GetComponent<Switch>()) {
      // A pill with its knob at the end that says which way it is.
      const Vector2 size = sw->size * scale;
      // One that cannot be used is dimmed.
      const float alpha = e.alpha * (sw->interactable ? 1.0f : 0.35f);
      Color track = sw->isOn ? sw->onColor : sw->offColor;
      track.a *= alpha;
      out.push_back(Box(g, e.centre, size, track));
      const float knob = size.y * 0.8f;
      const float kx = e.centre.x + (sw->isOn ? 1 : -1) * (size.x / 2 - size.y / 2);
      out.push_back(Box(g, {kx, e.centre.y}, {knob, knob}, Color{1, 1, 1, alpha}));
    }
    if (auto* text = g.GetComponent<Text>(); text && !text->text.empty()) {
      UiItem run;
      run.kind = UiKind::Text;
      run.source = &g;
      run.centre = e.centre;
      run.color = text->color;
      run.color.a *= e.alpha;
      run.px = text->fontSize * scale * g.transform().localScale().x;
      run.textBegin = static_cast<std::uint32_t>(text_.size());
      run.textSize = static_cast<std::uint32_t>(text->text.size());
      text_ += text->text;
      run.shadow = Color{0, 0, 0, run.color.a * 0.25f};
      run.shadowOffset = Vector2{2 * scale, -3 * scale};
      if (text->outlineWidth > 0 && text->outlineColor.a > 0) {
        run.outline = text->outlineColor;
        run.outline.a *= e.alpha;
        run.outlineWidth = text->outlineWidth * scale;
        // The shadow falls from the outline, so it sits farther out.
        run.shadow.a = run.outline.a * 0.35f;
        run.shadowOffset = Vector2{run.outlineWidth * 0.6f, -run.outlineWidth * 1.2f};
      }
      out.push_back(run);
    }
  }
}

bool DrawList::CoveredOpaquely(size_t first) {
  const float x0 = viewport.x, x1 = viewport.x + viewport.width;
  const float y0 = viewport.y, y1 = viewport.y + viewport.height;
  spans_.clear();
  for (size_t i = first; i < behind.size(); ++i) {
    const UiItem& item = behind[i];
    if (item.kind != UiKind::Quad || item.color.a < 1 || item.top.a < 1) continue;
    if (item.centre.x - item.size.x / 2 > x0 || item.centre.x + item.size.x / 2 < x1) continue;
    spans_.emplace_back(item.centre.y - item.size.y / 2, item.centre.y + item.size.y / 2);
  }
  Sort(spans_);
  float reached = y0;  // covered from the bottom up to here
  for (const auto& span : spans_) {
    if (span.first > reached + 0.01f) return false;  // strips laid edge to edge meet within rounding
    reached = std::max(reached, span.second);
  }
  return reached >= y1;
}

void DrawList::Build(Engine& engine, int w, int h) {
  width = w;
  height = h;
  viewport = GameViewport(w, h);
  area = InterfaceArea(w, h);
  scale = CanvasScale(area);
  behind.clear();
  front.clear();
  text_.clear();
  hasCamera = false;
  clear = Color::Lerp(gradientTop, gradientBottom, 0.5f);

  // The background gradient behind everything.
  {
    UiItem sky;
    sky.centre = {viewport.x + viewport.width / 2, viewport.y + viewport.height / 2};
    sky.size = {viewport.width, viewport.height};
    sky.color = Color{gradientBottom.r, gradientBottom.g, gradientBottom.b, 1};
    sky.top = Color{gradientTop.r, gradientTop.g, gradientTop.b, 1};
    behind.push_back(sky);
  }

  // The 3D scene through the first active camera.
  Camera* camera = nullptr;
  canvases_.clear();
  poolCanvas_.clear();
  auto visit = [&](const Scene& s, bool persistent) {
    for (const auto& root : s.roots()) {
      if (!root->activeInHierarchy()) continue;
      if (!camera) camera = root->GetComponentInChildren<Camera>();
      if (root->GetComponent<Canvas>()) {
        canvases_.push_back(root.get());
        poolCanvas_.push_back(persistent ? 1 : 0);
      }
    }
  };
  for (int i = 0; i < 8; ++i) {
    if (Scene* s = engine.SceneByBuildIndex(i)) visit(*s, false);
  }
  visit(engine.PersistentScene(), true);

  // Canvases in screen-space camera mode (the background) stand behind the
  // 3D scene; overlay canvases go on top of it.
  auto& idx = canvasOrder_;
  idx.resize(canvases_.size());
  for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
  // An insertion sort: a handful of canvases, stable, and no scratch memory.
  auto order = [&](size_t i) { return canvases_[i]->GetComponent<Canvas>()->sortingOrder; };
  for (size_t i = 1; i < idx.size(); ++i) {
    for (size_t j = i; j > 0 && order(idx[j]) < order(idx[j - 1]); --j) std::swap(idx[j], idx[j - 1]);
  }
  for (size_t i : idx) {
    const bool isBehind = canvases_[i]->GetComponent<Canvas>()->renderMode == RenderMode::ScreenSpaceCamera;
    scale = isBehind ? CoverScale(viewport) : CanvasScale(area);
    DrawCanvas(*canvases_[i], poolCanvas_[i] != 0, isBehind ? behind : front);
  }
  // A background canvas that covers the screen with opaque strips hides
  // the gradient under it: every pixel of it would be shaded for nothing.
  // (Where strips meet within rounding, a stray pixel shows the clear colour,
  // the gradient's middle.)
  if (CoveredOpaquely(1)) behind.erase(behind.begin());

  scale = CanvasScale(area);
  for (MeshBatch& b : batches) b.instances.clear();
  if (!camera) return;
  hasCamera = true;
  const Transform& ct = camera->gameObject().transform();
  eye_ = ct.position();
  const Quaternion q = ct.rotation();
  const glm::mat4 view = glm::lookAt(eye_, eye_ + q * Vector3{0, 0, 1}, q * Vector3{0, 1, 0});
  // The field of view is the height's on a 9:16 screen or a wider one; a
  // narrower one keeps the 9:16 view's width and shows more of the path
  // above and below, so the cube is framed the same on every phone.
  const float aspect = viewport.width / std::max(1.0f, viewport.height);
  float fovY = glm::radians(camera->fieldOfView);
  constexpr float kFramed = 9.0f / 16.0f;
  if (aspect < kFramed) fovY = 2 * std::atan(std::tan(fovY / 2) * kFramed / aspect);
  const glm::mat4 proj = glm::perspective(fovY, aspect, camera->nearClipPlane, camera->farClipPlane);
  viewProj = proj * view;
  lightDir = glm::normalize(Vector3{-0.45f, -1.0f, 0.3f});
  fog = Color::Lerp(gradientTop, gradientBottom, 0.5f);
  for (int i = 0; i < 8; ++i) {
    if (Scene* s = engine.SceneByBuildIndex(i)) {
      for (const auto& root : s->roots()) Collect(*root);
    }
  }
  for (const auto& root : engine.PersistentScene().roots()) Collect(*root);
  // Opaque instances nearest first, so that the depth test spares the
  // fragments behind them; the blended ones keep their order.
  const Vector3 eye = eye_;
  for (MeshBatch& b : batches) {
    if (b.transparent || b.instances.size() < 2) continue;
    SortBy(b.instances, [&eye](const MeshInstance& x, const MeshInstance& y) {
      const Vector3 dx = Vector3(x.model[3]) - eye, dy = Vector3(y.model[3]) - eye;
      return glm::dot(dx, dx) < glm::dot(dy, dy);
    });
  }
}

size_t DrawList::Cover() const {
  for (size_t i = front.size(); i-- > 0;) {
    const UiItem& item = front[i];
    if (item.kind != UiKind::Quad || item.color.a < 1 || item.top.a < 1) continue;
    if (item.centre.x - item.size.x / 2 <= 0 && item.centre.x + item.size.x / 2 >= static_cast<float>(width) &&
        item.centre.y - item.size.y / 2 <= 0 && item.centre.y + item.size.y / 2 >= static_cast<float>(height)) {
      return i;
    }
  }
  return front.size();
}

bool DrawList::ShowsTheSameAs(const DrawList& other) const {
  if (width != other.width || height != other.height) return false;
  const size_t mine = Cover(), theirs = other.Cover();
  if (mine == front.size() || theirs == other.front.size()) return false;
  if (front.size() - mine != other.front.size() - theirs) return false;
  for (size_t k = 0; mine + k < front.size(); ++k) {
    UiItem a = front[mine + k], b = other.front[theirs + k];
    if (TextOf(a) != other.TextOf(b)) return false;
    a.textBegin = b.textBegin = 0;  // where each list keeps the text
    if (!(a == b)) return false;
  }
  return true;
}

}  // namespace tf
