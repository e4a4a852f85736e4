#include "backends/gles3/GlRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/GradientEffect.h"
#include "engine/ui/Switch.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace tf {

namespace {

Color gradientTop{0.36f, 0.55f, 0.86f, 1};
Color gradientBottom{0.93f, 0.72f, 0.78f, 1};

constexpr const char* kMeshVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColor;
layout(location = 3) in mat4 aModel;
layout(location = 7) in vec4 aTint;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vColor;
out float vAlpha;
out float vDepth;
void main() {
  vec4 world = aModel * vec4(aPos, 1.0);
  vNormal = normalize(mat3(aModel) * aNormal);
  vColor = aColor * aTint.rgb;
  vAlpha = aTint.a;
  gl_Position = uViewProj * world;
  vDepth = gl_Position.w;
}
)";

constexpr const char* kMeshFs = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in vec3 vColor;
in float vAlpha;
in float vDepth;
uniform vec3 uLightDir;
uniform vec3 uFog;
out vec4 fragColor;
void main() {
  float diffuse = max(dot(normalize(vNormal), -uLightDir), 0.0);
  vec3 lit = vColor * (0.55 + 0.55 * diffuse);
  float fog = clamp((vDepth - 60.0) / 140.0, 0.0, 1.0);
  fragColor = vec4(mix(lit, uFog, fog * 0.8), vAlpha);
}
)";

constexpr const char* kUiVs = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kUiFs = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uFont;
out vec4 fragColor;
void main() {
  // Shapes sample the atlas's one white texel; glyphs their own coverage.
  fragColor = vec4(vColor.rgb, vColor.a * texture(uFont, vUv).r);
}
)";

GLuint Compile(GLenum type, const char* src) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    std::cerr << "tilefall: shader error: " << log << "\n";
  }
  return s;
}

GLuint Program(const char* vs, const char* fs) {
  GLuint p = glCreateProgram();
  GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  return ok ? p : 0;
}

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0, instances = 0;
  GLsizei count = 0;
  GLsizeiptr instanceCapacity = 0;
};

// One instance: where it stands and its colour (the material's, with the
// alpha of fading effects).
struct Instance {
  glm::mat4 model;
  glm::vec4 tint;
};

struct DrawGroup {
  const MeshData* mesh;
  bool transparent;
  std::vector<Instance> models;
};

struct UiVertex {
  float x, y, u, v, r, g, b, a;
};

// UTF-8 to code points, Latin-1 only (the font atlas covers it).
template <class F>
void ForEachCodePoint(const std::string& s, F f) {
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    unsigned cp = c;
    int len = 1;
    if (c >= 0xC0 && c < 0xE0 && i + 1 < s.size()) {
      cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
      len = 2;
    } else if (c >= 0xE0) {
      cp = '?';
      len = c >= 0xF0 ? 4 : 3;
    }
    f(cp);
    i += static_cast<size_t>(len);
  }
}

}  // namespace

void SetBackgroundGradient(const Color& top, const Color& bottom) {
  gradientTop = top;
  gradientBottom = bottom;
}

struct GlRenderer::Impl {
  GLuint meshProgram = 0, uiProgram = 0;
  GLint uViewProj = -1, uLightDir = -1, uFog = -1, uScreen = -1, uFont = -1;
  GLuint uiVao = 0, uiVbo = 0, fontTexture = 0;
  std::map<const MeshData*, GpuMesh> meshes;
  // Where a picture's mesh sits once turned (centre) and its half size.
  std::map<const MeshData*, std::pair<Vector3, float>> pictureFits;
  int fbWidth = 0, fbHeight = 0;
  std::vector<DrawGroup> groups;
  std::vector<UiVertex> ui;
  std::vector<stbtt_bakedchar> glyphs = std::vector<stbtt_bakedchar>(224);
  static constexpr int kAtlas = 1024;
  static constexpr float kBakePx = 72;
  float scale = 1;  // canvas units to pixels
  // Kept between frames so that drawing does not allocate once warm.
  std::vector<UiElement> elements;
  std::vector<GameObject*> canvases;
  std::vector<char> poolCanvas;
  std::vector<size_t> canvasOrder;
  Viewport vp{};
  RenderStats* stats = nullptr;

  GpuMesh& Upload(const MeshData& m) {
    auto it = meshes.find(&m);
    if (it != meshes.end()) return it->second;
    GpuMesh g;
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(float)), m.vertices.data(), GL_STATIC_DRAW);
    const GLsizei stride = MeshData::FLOATS_PER_VERTEX * sizeof(float);
    for (GLuint a = 0; a < 3; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribPointer(a, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(a * 3 * sizeof(float)));
    }
    glGenBuffers(1, &g.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(std::uint16_t)), m.indices.data(),
                 GL_STATIC_DRAW);
    g.count = static_cast<GLsizei>(m.indices.size());
    glGenBuffers(1, &g.instances);
    glBindBuffer(GL_ARRAY_BUFFER, g.instances);
    for (GLuint col = 0; col < 5; ++col) {  // four matrix columns, then the tint
      glEnableVertexAttribArray(3 + col);
      glVertexAttribPointer(3 + col, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(col * sizeof(glm::vec4)));
      glVertexAttribDivisor(3 + col, 1);
    }
    glBindVertexArray(0);
    return meshes.emplace(&m, g).first->second;
  }

  // One group per mesh (and pass): every tile, whatever its colour, goes in
  // one instanced draw. Groups stay between frames (cleared, not freed).
  void Add(const std::string& meshName, const Color& color, bool transparent, const glm::mat4& model) {
    const MeshData* m = Meshes::Find(meshName);
    if (!m) return;
    const Instance inst{model, {color.r, color.g, color.b, color.a}};
    for (DrawGroup& g : groups) {
      if (g.mesh == m && g.transparent == transparent) {
        g.models.push_back(inst);
        return;
      }
    }
    groups.push_back({m, transparent, {}});
    groups.back().models.reserve(256);
    groups.back().models.push_back(inst);
  }

  void Collect(GameObject& g) {
    if (!g.activeInHierarchy()) return;
    if (g.GetComponent<Canvas>()) return;  // interface: drawn later
    for (const auto& c : g.components()) {
      if (auto* r = dynamic_cast<Renderer*>(c.get())) {
        if (!r->enabled || r->mesh.empty()) continue;
        Color color = r->sharedMaterial && r->sharedMaterial->HasColor("_BaseColor") ? r->sharedMaterial->GetColor("_BaseColor")
                                                                                    : Color{1, 1, 1, 1};
        Add(r->mesh, color, false, g.transform().localToWorldMatrix());
      } else if (auto* s = dynamic_cast<SpriteRenderer*>(c.get())) {
        if (s->color.a <= 0.01f) continue;
        glm::mat4 m = glm::translate(glm::mat4(1), g.transform().position());
        Add("shadow", Color{0.12f, 0.1f, 0.2f, s->color.a * 0.45f}, true, m);
      } else if (auto* trail = dynamic_cast<TrailRenderer*>(c.get())) {
        // A falling tile leaves a fading streak up to where it rested.
        if (!trail->emitting) continue;
        const Vector3 at = g.transform().position();
        const float length = std::clamp(-at.y, 0.0f, 5.0f);
        if (length < 0.6f) continue;
        const glm::mat4 m = glm::translate(glm::mat4(1), at + Vector3{0, length / 2, 0}) *
                            glm::scale(glm::mat4(1), Vector3{0.18f, length, 0.18f});
        Add("particle", Color{trail->color.r, trail->color.g, trail->color.b, trail->color.a * 0.6f}, true, m);
      } else if (auto* p = dynamic_cast<ParticleSystem*>(c.get())) {
        if (!p->isPlaying()) continue;
        AddParticles(*p);
      }
    }
    for (const auto& child : g.children()) Collect(*child);
  }

  void AddParticles(const ParticleSystem& p) {
    for (int i = 0; i < p.burstCount; ++i) {
      const ParticleSystem::Particle particle = p.ParticleAt(i);
      Color c = p.startColor;
      c.a *= particle.alpha;
      glm::mat4 m = glm::translate(glm::mat4(1), particle.position) * glm::scale(glm::mat4(1), Vector3{particle.size});
      Add("particle", c, true, m);
    }
  }

  void DrawGroups(bool transparent) {
    for (DrawGroup& g : groups) {
      if (!g.mesh || g.transparent != transparent || g.models.empty()) continue;
      GpuMesh& gpu = Upload(*g.mesh);
      glBindVertexArray(gpu.vao);
      glBindBuffer(GL_ARRAY_BUFFER, gpu.instances);
      const auto bytes = static_cast<GLsizeiptr>(g.models.size() * sizeof(Instance));
      if (bytes > gpu.instanceCapacity) {
        gpu.instanceCapacity = std::max<GLsizeiptr>(bytes * 2, 64 * sizeof(Instance));
        glBufferData(GL_ARRAY_BUFFER, gpu.instanceCapacity, nullptr, GL_DYNAMIC_DRAW);
      }
      glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, g.models.data());
      glDrawElementsInstanced(GL_TRIANGLES, gpu.count, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(g.models.size()));
      ++stats->drawCalls;
      stats->instances += static_cast<int>(g.models.size());
    }
  }

  // A picture drawn from a mesh: the mesh turned to show its front (+z) and
  // right side from a little above, lit, filling the w x h box at (cx, cy).
  // The interface gathered so far is drawn first, so that what follows
  // covers the picture and the picture covers what came before.
  void MeshPicture(const MeshData& mesh, float cx, float cy, float w, float h, float alpha) {
    FlushUi(fbWidth, fbHeight);
    const glm::mat4 turn = glm::rotate(glm::mat4(1), glm::radians(24.0f), Vector3{1, 0, 0}) *
                           glm::rotate(glm::mat4(1), glm::radians(-32.0f), Vector3{0, 1, 0});
    auto fit = pictureFits.find(&mesh);
    if (fit == pictureFits.end()) {
      Vector3 lo{1e9f}, hi{-1e9f};
      for (size_t i = 0; i < mesh.vertices.size(); i += MeshData::FLOATS_PER_VERTEX) {
        const Vector3 p(turn * glm::vec4(mesh.vertices[i], mesh.vertices[i + 1], mesh.vertices[i + 2], 1));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
      }
      const float half = std::max({hi.x - lo.x, hi.y - lo.y, 1e-3f}) / 2 * 1.06f;
      fit = pictureFits.emplace(&mesh, std::make_pair((lo + hi) * 0.5f, half)).first;
    }
    const glm::mat4 model = glm::scale(glm::mat4(1), Vector3{1 / fit->second.second}) *
                            glm::translate(glm::mat4(1), -fit->second.first) * turn;
    const GLsizei side = std::max(1, static_cast<int>(std::min(w, h)));
    const GLint x = static_cast<GLint>(cx) - side / 2, y = static_cast<GLint>(cy) - side / 2;
    glViewport(x, y, side, side);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, side, side);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glUseProgram(meshProgram);
    const glm::mat4 viewProj = glm::ortho(-1.0f, 1.0f, -1.0f, 1.0f, -4.0f, 4.0f);
    glUniformMatrix4fv(uViewProj, 1, GL_FALSE, &viewProj[0][0]);
    const Vector3 light = glm::normalize(Vector3{0.4f, -0.8f, -0.6f});
    glUniform3f(uLightDir, light.x, light.y, light.z);
    glUniform3f(uFog, 0, 0, 0);
    GpuMesh& gpu = Upload(mesh);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.instances);
    if (gpu.instanceCapacity < static_cast<GLsizeiptr>(sizeof(Instance))) {
      gpu.instanceCapacity = 64 * sizeof(Instance);
      glBufferData(GL_ARRAY_BUFFER, gpu.instanceCapacity, nullptr, GL_DYNAMIC_DRAW);
    }
    const Instance inst{model, {1, 1, 1, alpha}};
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(Instance), &inst);
    if (alpha < 1) {
      // Depth first, so that a fading picture shows only its front.
      glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
      glDrawElementsInstanced(GL_TRIANGLES, gpu.count, GL_UNSIGNED_SHORT, nullptr, 1);
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
    glDrawElementsInstanced(GL_TRIANGLES, gpu.count, GL_UNSIGNED_SHORT, nullptr, 1);
    ++stats->drawCalls;
    glDisable(GL_DEPTH_TEST);
    glViewport(0, 0, fbWidth, fbHeight);
  }

  // ---- interface ----
  static constexpr float kWhite = (kAtlas - 0.5f) / kAtlas;  // the atlas's white texel
  void Quad(float x0, float y0, float x1, float y1, const Color& c, float u0 = kWhite, float v0 = kWhite, float u1 = kWhite,
            float v1 = kWhite) {
    const UiVertex q[6] = {{x0, y0, u0, v0, c.r, c.g, c.b, c.a}, {x1, y0, u1, v0, c.r, c.g, c.b, c.a},
                           {x1, y1, u1, v1, c.r, c.g, c.b, c.a}, {x0, y0, u0, v0, c.r, c.g, c.b, c.a},
                           {x1, y1, u1, v1, c.r, c.g, c.b, c.a}, {x0, y1, u0, v1, c.r, c.g, c.b, c.a}};
    ui.insert(ui.end(), std::begin(q), std::end(q));
  }
  void Rhombus(float cx, float cy, float w, float h, const Color& c) {
    const float u = kWhite;
    const UiVertex top{cx, cy + h / 2, u, u, c.r, c.g, c.b, c.a}, bottom{cx, cy - h / 2, u, u, c.r, c.g, c.b, c.a};
    const UiVertex left{cx - w / 2, cy, u, u, c.r, c.g, c.b, c.a}, right{cx + w / 2, cy, u, u, c.r, c.g, c.b, c.a};
    // A lighter facet point makes the gem read as cut.
    const UiVertex centre{cx, cy + h * 0.15f, u, u, std::min(1.0f, c.r + 0.3f), std::min(1.0f, c.g + 0.3f),
                          std::min(1.0f, c.b + 0.3f), c.a};
    ui.insert(ui.end(), {top, left, centre, top, centre, right, left, bottom, centre, centre, bottom, right});
  }
  // A five-pointed star filling a box of width w, point up, lighter at its heart.
  void Star(float cx, float cy, float w, const Color& c) {
    const float u = kWhite, outer = w / 2, inner = outer * 0.45f;
    const UiVertex heart{cx, cy, u, u, std::min(1.0f, c.r + 0.25f), std::min(1.0f, c.g + 0.25f), std::min(1.0f, c.b + 0.25f), c.a};
    auto rim = [&](int k) {
      const float r = k % 2 == 0 ? outer : inner;
      const float a = 1.5707963f + static_cast<float>(k) * 0.62831853f;
      return UiVertex{cx + r * std::cos(a), cy + r * std::sin(a), u, u, c.r, c.g, c.b, c.a};
    };
    for (int k = 0; k < 10; ++k) ui.insert(ui.end(), {heart, rim(k), rim(k + 1)});
  }
  // A cube seen from above at an angle, filling a w x h box: its lit top
  // and two shaded sides, in the colour c.
  void Cube(float cx, float cy, float w, float h, const Color& c) {
    const float u = kWhite, r = w / 2, q = h / 4;
    auto v = [&](float x, float y, float k) { return UiVertex{x, y, u, u, c.r * k, c.g * k, c.b * k, c.a}; };
    auto face = [&](float k, float ax, float ay, float bx, float by, float dx, float dy, float ex, float ey) {
      ui.insert(ui.end(), {v(ax, ay, k), v(bx, by, k), v(dx, dy, k), v(ax, ay, k), v(dx, dy, k), v(ex, ey, k)});
    };
    face(1.0f, cx, cy + 2 * q, cx + r, cy + q, cx, cy, cx - r, cy + q);        // top
    face(0.78f, cx - r, cy + q, cx, cy, cx, cy - 2 * q, cx - r, cy - q);       // left
    face(0.6f, cx, cy, cx + r, cy + q, cx + r, cy - q, cx, cy - 2 * q);        // right
  }
  float TextWidth(const std::string& s, float px) {
    float w = 0;
    ForEachCodePoint(s, [&](unsigned cp) {
      if (cp < 32 || cp > 255) cp = '?';
      w += glyphs[cp - 32].xadvance;
    });
    return w * px / kBakePx;
  }
  // Text centred at (cx, cy) in pixels, y up.
  void TextAt(const std::string& s, float cx, float cy, float px, const Color& c) {
    const float k = px / kBakePx;
    float x = cx - TextWidth(s, px) / 2;
    const float baseline = cy - px * 0.35f;
    ForEachCodePoint(s, [&](unsigned cp) {
      if (cp < 32 || cp > 255) cp = '?';
      const stbtt_bakedchar& b = glyphs[cp - 32];
      const float x0 = x + b.xoff * k, x1 = x0 + static_cast<float>(b.x1 - b.x0) * k;
      const float y1 = baseline - b.yoff * k, y0 = y1 - static_cast<float>(b.y1 - b.y0) * k;
      Quad(x0, y0, x1, y1, c, b.x0 / static_cast<float>(kAtlas), b.y1 / static_cast<float>(kAtlas),
           b.x1 / static_cast<float>(kAtlas), b.y0 / static_cast<float>(kAtlas));
      x += b.xadvance * k;
    });
  }

  void DrawCanvas(GameObject& root, bool pool) {
    LayoutCanvas(root, pool, Rect{static_cast<float>(vp.x), static_cast<float>(vp.y), static_cast<float>(vp.width),
                                  static_cast<float>(vp.height)},
                 elements);
    for (const UiElement& item : elements) {
      GameObject& g = *item.object;
      if (auto* img = g.GetComponent<Image>(); img && img->sprite) {
        const Color& tint = img->sprite->tint;
        Color c{img->color.r * tint.r, img->color.g * tint.g, img->color.b * tint.b, img->color.a * tint.a};
        c.a *= item.alpha;
        // The element's own size when it is laid out, else the picture's.
        const auto* rect = g.GetComponent<RectTransform>();
        const Vector2 size = (rect ? rect->sizeDelta : img->sprite->size) * scale;
        const std::string& n = img->sprite->name;
        if (auto* effect = g.GetComponent<GradientEffect>()) {
          // Horizontal bands, bottom (time 0) to top (time 1).
          constexpr int kBands = 16;
          const float x0 = item.centre.x - size.x / 2, x1 = item.centre.x + size.x / 2;
          const float yb = item.centre.y - size.y / 2;
          const float u = kWhite;
          for (int k = 0; k < kBands; ++k) {
            const float t0 = static_cast<float>(k) / kBands, t1 = static_cast<float>(k + 1) / kBands;
            const Color b = effect->gradient.Evaluate(t0), t = effect->gradient.Evaluate(t1);
            const float y0 = yb + size.y * t0, y1 = yb + size.y * t1;
            ui.insert(ui.end(), {UiVertex{x0, y0, u, u, b.r, b.g, b.b, b.a * c.a}, UiVertex{x1, y0, u, u, b.r, b.g, b.b, b.a * c.a},
                                 UiVertex{x1, y1, u, u, t.r, t.g, t.b, t.a * c.a}, UiVertex{x0, y0, u, u, b.r, b.g, b.b, b.a * c.a},
                                 UiVertex{x1, y1, u, u, t.r, t.g, t.b, t.a * c.a}, UiVertex{x0, y1, u, u, t.r, t.g, t.b, t.a * c.a}});
          }
        } else if (n == "unchecked") {
          // An empty box.
          const float x0 = item.centre.x - size.x / 2, y0 = item.centre.y - size.y / 2;
          const float x1 = x0 + size.x, y1 = y0 + size.y, t = std::max(2.0f, size.x * 0.1f);
          Quad(x0, y0, x1, y0 + t, c);
          Quad(x0, y1 - t, x1, y1, c);
          Quad(x0, y0, x0 + t, y1, c);
          Quad(x1 - t, y0, x1, y1, c);
        } else if (n.rfind("item_", 0) == 0 || n == "gift_skin") {
          // A mesh of the picture's name is the picture, in its own colours.
          if (const MeshData* mesh = Meshes::Find(n)) {
            MeshPicture(*mesh, item.centre.x, item.centre.y, size.x, size.y, c.a);
          } else {
            Cube(item.centre.x, item.centre.y, size.x * 0.86f, size.y, c);
          }
        } else if (n == "star") {
          Star(item.centre.x, item.centre.y, size.x, c);
        } else if (n == "diamond" || n == "ruby") {
          Rhombus(item.centre.x, item.centre.y, size.x * 0.8f, size.y, n == "ruby" ? Color{0.92f, 0.16f, 0.32f, c.a} : Color{0.35f, 0.86f, 1.0f, c.a});
        } else {
          Quad(item.centre.x - size.x / 2, item.centre.y - size.y / 2, item.centre.x + size.x / 2, item.centre.y + size.y / 2, c);
        }
      }
      if (auto* sw = g.GetComponent<Switch>()) {
        // A pill with its knob at the end that says which way it is.
        const Vector2 size = sw->size * scale;
        Color track = sw->isOn ? sw->onColor : sw->offColor;
        track.a *= item.alpha;
        Quad(item.centre.x - size.x / 2, item.centre.y - size.y / 2, item.centre.x + size.x / 2, item.centre.y + size.y / 2, track);
        const float knob = size.y * 0.8f;
        const float kx = item.centre.x + (sw->isOn ? 1 : -1) * (size.x / 2 - size.y / 2);
        Quad(kx - knob / 2, item.centre.y - knob / 2, kx + knob / 2, item.centre.y + knob / 2, Color{1, 1, 1, item.alpha});
      }
      if (auto* text = g.GetComponent<Text>(); text && !text->text.empty()) {
        Color c = text->color;
        c.a *= item.alpha;
        const float px = text->fontSize * scale * g.transform().localScale().x;
        TextAt(text->text, item.centre.x + 2 * scale, item.centre.y - 3 * scale, px, Color{0, 0, 0, c.a * 0.25f});
        TextAt(text->text, item.centre.x, item.centre.y, px, c);
      }
    }
  }

  void FlushUi(int fbw, int fbh) {
    if (ui.empty()) return;
    glUseProgram(uiProgram);
    glUniform2f(uScreen, static_cast<float>(fbw), static_cast<float>(fbh));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    glUniform1i(uFont, 0);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.size() * sizeof(UiVertex)), ui.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(ui.size()));
    ++stats->drawCalls;
    ui.clear();
  }
};

GlRenderer::GlRenderer() : impl_(new Impl) { impl_->stats = &stats_; }
GlRenderer::~GlRenderer() { delete impl_; }

GlRenderer::Viewport GlRenderer::Letterbox(int w, int h) {
  // Portrait 9:16, as large as fits, centred.
  int vw = w, vh = w * 16 / 9;
  if (vh > h) {
    vh = h;
    vw = h * 9 / 16;
  }
  return {(w - vw) / 2, (h - vh) / 2, vw, vh};
}

bool GlRenderer::Init(const std::string& fontPath) {
  Impl& m = *impl_;
  m.meshProgram = Program(kMeshVs, kMeshFs);
  m.uiProgram = Program(kUiVs, kUiFs);
  if (!m.meshProgram || !m.uiProgram) return false;
  m.uViewProj = glGetUniformLocation(m.meshProgram, "uViewProj");
  m.uLightDir = glGetUniformLocation(m.meshProgram, "uLightDir");
  m.uFog = glGetUniformLocation(m.meshProgram, "uFog");
  m.uScreen = glGetUniformLocation(m.uiProgram, "uScreen");
  m.uFont = glGetUniformLocation(m.uiProgram, "uFont");
  glGenVertexArrays(1, &m.uiVao);
  glBindVertexArray(m.uiVao);
  glGenBuffers(1, &m.uiVbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.uiVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(4 * sizeof(float)));
  glBindVertexArray(0);
  m.ui.reserve(8192);

  std::ifstream in(fontPath, std::ios::binary);
  const std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (ttf.empty()) {
    std::cerr << "tilefall: cannot read the font " << fontPath << "\n";
    return false;
  }
  std::vector<unsigned char> atlas(static_cast<size_t>(Impl::kAtlas * Impl::kAtlas));
  stbtt_BakeFontBitmap(ttf.data(), 0, Impl::kBakePx, atlas.data(), Impl::kAtlas, Impl::kAtlas, 32, 224, m.glyphs.data());
  atlas.back() = 255;  // the white texel that shapes sample
  glGenTextures(1, &m.fontTexture);
  glBindTexture(GL_TEXTURE_2D, m.fontTexture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Impl::kAtlas, Impl::kAtlas, 0, GL_RED, GL_UNSIGNED_BYTE, atlas.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  return true;
}

void GlRenderer::Render(Engine& engine, int fbw, int fbh) {
  Impl& m = *impl_;
  stats_ = {};
  m.vp = Letterbox(fbw, fbh);
  m.fbWidth = fbw;
  m.fbHeight = fbh;
  m.scale = m.vp.height / 1920.0f;
  glViewport(0, 0, fbw, fbh);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0.06f, 0.06f, 0.09f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // Background gradient behind everything.
  glDisable(GL_DEPTH_TEST);
  glBindTexture(GL_TEXTURE_2D, m.fontTexture);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  {
    const auto x0 = static_cast<float>(m.vp.x), y0 = static_cast<float>(m.vp.y);
    const float x1 = x0 + static_cast<float>(m.vp.width), y1 = y0 + static_cast<float>(m.vp.height);
    const Color t = gradientTop, b = gradientBottom;
    const float u = Impl::kWhite;
    m.ui.insert(m.ui.end(), {UiVertex{x0, y0, u, u, b.r, b.g, b.b, 1}, UiVertex{x1, y0, u, u, b.r, b.g, b.b, 1},
                             UiVertex{x1, y1, u, u, t.r, t.g, t.b, 1}, UiVertex{x0, y0, u, u, b.r, b.g, b.b, 1},
                             UiVertex{x1, y1, u, u, t.r, t.g, t.b, 1}, UiVertex{x0, y1, u, u, t.r, t.g, t.b, 1}});
    m.FlushUi(fbw, fbh);
  }

  // The 3D scene through the first active camera.
  Camera* camera = nullptr;
  GameObject* cameraObject = nullptr;
  auto& canvases = m.canvases;
  auto& poolCanvas = m.poolCanvas;
  canvases.clear();
  poolCanvas.clear();
  auto visit = [&](const Scene& s, bool persistent) {
    for (const auto& root : s.roots()) {
      if (!root->activeInHierarchy()) continue;
      if (!camera) {
        if (auto* c = root->GetComponentInChildren<Camera>()) {
          camera = c;
          cameraObject = &c->gameObject();
        }
      }
      if (root->GetComponent<Canvas>()) {
        canvases.push_back(root.get());
        poolCanvas.push_back(persistent);
      }
    }
  };
  for (int i = 0; i < 8; ++i) {
    if (Scene* s = engine.SceneByBuildIndex(i)) visit(*s, false);
  }
  visit(engine.PersistentScene(), true);

  // Canvases in screen-space camera mode (the background) stand behind the
  // 3D scene; overlay canvases go on top of it.
  auto& idx = m.canvasOrder;
  idx.resize(canvases.size());
  for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
  // An insertion sort: a handful of canvases, stable, and no scratch memory.
  auto order = [&](size_t i) { return canvases[i]->GetComponent<Canvas>()->sortingOrder; };
  for (size_t i = 1; i < idx.size(); ++i) {
    for (size_t j = i; j > 0 && order(idx[j]) < order(idx[j - 1]); --j) std::swap(idx[j], idx[j - 1]);
  }
  auto behind = [&](size_t i) { return canvases[i]->GetComponent<Canvas>()->renderMode == RenderMode::ScreenSpaceCamera; };
  for (size_t i : idx) {
    if (behind(i)) m.DrawCanvas(*canvases[i], poolCanvas[i]);
  }
  m.FlushUi(fbw, fbh);

  glViewport(m.vp.x, m.vp.y, m.vp.width, m.vp.height);
  if (camera) {
    for (DrawGroup& g : m.groups) g.models.clear();
    for (int i = 0; i < 8; ++i) {
      if (Scene* s = engine.SceneByBuildIndex(i)) {
        for (const auto& root : s->roots()) m.Collect(*root);
      }
    }
    for (const auto& root : engine.PersistentScene().roots()) m.Collect(*root);
    const Transform& ct = cameraObject->transform();
    const Vector3 eye = ct.position();
    const Quaternion q = ct.rotation();
    const glm::mat4 view = glm::lookAt(eye, eye + q * Vector3{0, 0, 1}, q * Vector3{0, 1, 0});
    const float aspect = static_cast<float>(m.vp.width) / static_cast<float>(std::max(1, m.vp.height));
    const glm::mat4 proj = glm::perspective(glm::radians(camera->fieldOfView), aspect, camera->nearClipPlane, camera->farClipPlane);
    const glm::mat4 viewProj = proj * view;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glUseProgram(m.meshProgram);
    glUniformMatrix4fv(m.uViewProj, 1, GL_FALSE, &viewProj[0][0]);
    const Vector3 light = glm::normalize(Vector3{-0.45f, -1.0f, 0.3f});
    glUniform3f(m.uLightDir, light.x, light.y, light.z);
    const Color fog = Color::Lerp(gradientTop, gradientBottom, 0.5f);
    glUniform3f(m.uFog, fog.r, fog.g, fog.b);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    m.DrawGroups(false);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    m.DrawGroups(true);
    glDepthMask(GL_TRUE);
  }

  // The canvases, lowest sorting order first.
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glViewport(0, 0, fbw, fbh);
  for (size_t i : idx) {
    if (!behind(i)) m.DrawCanvas(*canvases[i], poolCanvas[i]);
  }
  m.FlushUi(fbw, fbh);
}

bool GlRenderer::ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba) const {
  rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  return glGetError() == GL_NO_ERROR;
}

}  // namespace tf
