#include "backends/gles3/GlRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <string_view>

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/FileLayer.h"
#include "engine/GameObject.h"
#include "engine/TextOut.h"
#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GradientEffect.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Switch.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace tf {

namespace {

// Meshes are lit and fogged once a vertex: their faces are flat or finely
// divided, so the light hardly changes across a triangle, and a fragment
// only passes its colour on (the fill is most of a frame's cost on a
// phone's GPU and on software rasterisers alike).
constexpr const char* kMeshVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColor;
layout(location = 3) in mat4 aModel;
layout(location = 7) in vec4 aTint;
uniform mat4 uViewProj;
uniform vec3 uLightDir;
uniform vec3 uFog;
out vec4 vColor;
void main() {
  vec4 world = aModel * vec4(aPos, 1.0);
  float diffuse = max(dot(normalize(mat3(aModel) * aNormal), -uLightDir), 0.0);
  vec3 lit = aColor * aTint.rgb * (0.55 + 0.55 * diffuse);
  gl_Position = uViewProj * world;
  float fog = clamp((gl_Position.w - 60.0) / 140.0, 0.0, 1.0);
  vColor = vec4(mix(lit, uFog, fog * 0.8), aTint.a);
}
)";

// What passes a colour on and nothing else: the meshes, and the
// interface's shapes drawn without the font (the background).
constexpr const char* kFlatFs = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() {
  fragColor = vColor;
}
)";

constexpr const char* kUiVs = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aLetters;
uniform vec2 uScreen;
uniform float uDepth;
out vec2 vUv;
out vec4 vColor;
out vec4 vLetters;
void main() {
  vUv = aUv;
  vColor = aColor;
  vLetters = aLetters;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, uDepth, 1.0);
}
)";

// Shapes sample the atlas's one white texel; glyphs their own coverage
// (red). An outline's glyph carries its width in quarter texels as 2 k
// added to u, and is covered out to that distance from the letter (green:
// the distance out, 0 to kReach texels, as 1 to 0). The letters themselves
// (vLetters, when its alpha is not 0) come in the same fragment, laid over
// their outline as a second quad would lay them. (The comments stay out of
// the shaders' texts, which the game carries.)
constexpr const char* kUiFs = R"(#version 300 es
precision mediump float;
in highp vec2 vUv;
in vec4 vColor;
in vec4 vLetters;
uniform sampler2D uFont;
out vec4 fragColor;
void main() {
  highp float k = floor(vUv.x * 0.5);
  if (k > 0.0) {
    float reach = 10.0;
    vec2 field = texture(uFont, vec2(vUv.x - 2.0 * k, vUv.y)).rg;
    float outline = vColor.a * clamp(k * 0.25 - (1.0 - field.g) * reach + 0.5, 0.0, 1.0);
    float letters = vLetters.a * field.r;
    float alpha = letters + outline * (1.0 - letters);
    vec3 rgb = (vLetters.rgb * letters + vColor.rgb * outline * (1.0 - letters)) / max(alpha, 1e-4);
    fragColor = vec4(rgb, alpha);
  } else {
    fragColor = vec4(vColor.rgb, vColor.a * texture(uFont, vUv).r);
  }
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
    ErrorOut() << "tilefall: shader error: " << log << "\n";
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

struct UiVertex {
  float x, y, u, v, r, g, b, a;
  std::uint32_t letters = 0;  // an outline's letters: red, green, blue, alpha bytes in memory order
};

std::uint32_t Bytes(const Color& c) {
  auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  const std::uint8_t rgba[4] = {static_cast<std::uint8_t>(byte(c.r)), static_cast<std::uint8_t>(byte(c.g)),
                                static_cast<std::uint8_t>(byte(c.b)), static_cast<std::uint8_t>(byte(c.a))};
  std::uint32_t packed = 0;
  std::memcpy(&packed, rgba, sizeof packed);
  return packed;
}

// UTF-8 to code points, Latin-1 only (the font atlas covers it).
template <class F>
void ForEachCodePoint(std::string_view s, F f) {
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

struct GlRenderer::Impl {
  GLuint meshProgram = 0, uiProgram = 0, flatUiProgram = 0;
  GLint uViewProj = -1, uLightDir = -1, uFog = -1, uScreen = -1, uFont = -1, uDepth = -1;
  GLint uFlatScreen = -1, uFlatDepth = -1;
  float uiDepth = 0;  // where the interface stands in the depth range: 1 is the far end
  GLuint uiVao = 0, uiVbo = 0, fontTexture = 0;
  std::map<const MeshData*, GpuMesh> meshes;
  int fbWidth = 0, fbHeight = 0;
  std::vector<UiVertex> ui;
  std::vector<stbtt_packedchar> glyphs = std::vector<stbtt_packedchar>(224);
  static constexpr int kAtlas = 1024;
  static constexpr float kBakePx = 72;
  // How far out from its letters the atlas's outline field reaches (the
  // fragment shader's `reach`), and the room between letters that keeps
  // one letter's field clear of its neighbours'.
  static constexpr int kReach = 10;
  static constexpr int kPadding = 2 * kReach + 2;
  DrawList frame;                     // kept between frames, so that drawing does not allocate once warm
  const DrawList* current = nullptr;  // the list being drawn
  RenderStats* stats = nullptr;
  bool countFill = false;
  Rect screen;                          // the framebuffer, for the interface's count
  int startStep = 0;                    // the next step of InitStep
  std::vector<unsigned char> coverage;  // the font's letters while the atlas is made
  std::vector<float> far;               // their outline field, with a border of one texel
  MeshData warmTriangle;                // what WarmUp draws the scene's states with

  // The pixels of the interface's triangles from `first` on.
  void CountUi(std::size_t first, FillPart part) {
    if (!countFill) return;
    for (std::size_t i = first; i + 2 < ui.size(); i += 3) {
      const Vector2 t[3] = {{ui[i].x, ui[i].y}, {ui[i + 1].x, ui[i + 1].y}, {ui[i + 2].x, ui[i + 2].y}};
      stats->fill[part] += AreaInBox(t, 3, screen);
    }
  }

  GpuMesh& Upload(const MeshData& m) {
    auto it = meshes.find(&m);
    if (it != meshes.end()) return it->second;
    GpuMesh g;
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(float)), m.vertices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = MeshData::FLOATS_PER_VERTEX * sizeof(float);
    for (GLuint a = 0; a < 3; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribPointer(a, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(std::size_t{a} * 3 * sizeof(float)));
    }
    glGenBuffers(1, &g.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(std::uint16_t)),
                 m.indices.data(), GL_STATIC_DRAW);
    g.count = static_cast<GLsizei>(m.indices.size());
    glGenBuffers(1, &g.instances);
    glBindBuffer(GL_ARRAY_BUFFER, g.instances);
    for (GLuint col = 0; col < 5; ++col) {  // four matrix columns, then the tint
      glEnableVertexAttribArray(3 + col);
      glVertexAttribPointer(3 + col, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                            reinterpret_cast<void*>(col * sizeof(glm::vec4)));
      glVertexAttribDivisor(3 + col, 1);
    }
    glBindVertexArray(0);
    return meshes.emplace(&m, g).first->second;
  }

  // Every batch's instances, sent before anything is drawn: a buffer
  // written between draws can make a GPU (and ANGLE's Vulkan, the
  // browser's) end its pass over the framebuffer and start it again,
  // storing and loading every pixel and sample.
  void UploadInstances() {
    for (const MeshBatch& g : current->batches) {
      if (!g.mesh || g.instances.empty()) continue;
      GpuMesh& gpu = Upload(*g.mesh);
      glBindBuffer(GL_ARRAY_BUFFER, gpu.instances);
      const auto bytes = static_cast<GLsizeiptr>(g.instances.size() * sizeof(MeshInstance));
      if (bytes > gpu.instanceCapacity) {
        gpu.instanceCapacity = std::max<GLsizeiptr>(bytes * 2, 64 * sizeof(MeshInstance));
        glBufferData(GL_ARRAY_BUFFER, gpu.instanceCapacity, nullptr, GL_DYNAMIC_DRAW);
      }
      glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, g.instances.data());
    }
  }

  void DrawBatches(bool transparent) {
    for (const MeshBatch& g : current->batches) {
      if (!g.mesh || g.transparent != transparent || g.instances.empty()) continue;
      GpuMesh& gpu = Upload(*g.mesh);
      if (g.CullsBack()) {
        glEnable(GL_CULL_FACE);
      } else {
        glDisable(GL_CULL_FACE);
      }
      glBindVertexArray(gpu.vao);
      glDrawElementsInstanced(GL_TRIANGLES, gpu.count, GL_UNSIGNED_SHORT, nullptr,
                              static_cast<GLsizei>(g.instances.size()));
      ++stats->drawCalls;
      stats->instances += static_cast<int>(g.instances.size());
    }
  }

  // A picture drawn from a mesh in the square of its item, lit. The
  // interface gathered so far is drawn first, so that what follows covers
  // the picture and the picture covers what came before.
  void MeshPicture(const UiItem& item) {
    FlushUi();
    const MeshData& mesh = *item.mesh;
    const float cx = item.centre.x, cy = item.centre.y, w = item.size.x, h = item.size.y, alpha = item.color.a;
    const glm::mat4& model = item.model;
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
    if (gpu.instanceCapacity < static_cast<GLsizeiptr>(sizeof(MeshInstance))) {
      gpu.instanceCapacity = 64 * sizeof(MeshInstance);
      glBufferData(GL_ARRAY_BUFFER, gpu.instanceCapacity, nullptr, GL_DYNAMIC_DRAW);
    }
    const MeshInstance inst{model, {1, 1, 1, alpha}};
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(MeshInstance), &inst);
    if (alpha < 1) {
      // Depth first, so that a fading picture shows only its front.
      glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
      glDrawElementsInstanced(GL_TRIANGLES, gpu.count, GL_UNSIGNED_SHORT, nullptr, 1);
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
    glDrawElementsInstanced(GL_TRIANGLES, gpu.count, GL_UNSIGNED_SHORT, nullptr, 1);
    ++stats->drawCalls;
    if (countFill) {
      const Rect square{static_cast<float>(x), static_cast<float>(y), static_cast<float>(side),
                        static_cast<float>(side)};
      stats->fill[FillPart::Pictures] += MeshCoverage(mesh, viewProj * model, square, false);
    }
    glDisable(GL_DEPTH_TEST);
    glViewport(0, 0, fbWidth, fbHeight);
  }

  // ---- interface ----
  static constexpr float kWhite = (kAtlas - 0.5f) / kAtlas;  // the atlas's white texel
  void Quad(float x0, float y0, float x1, float y1, const Color& c, float u0 = kWhite, float v0 = kWhite,
            float u1 = kWhite, float v1 = kWhite) {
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
    const UiVertex centre{
        cx, cy + h * 0.15f, u, u, std::min(1.0f, c.r + 0.3f), std::min(1.0f, c.g + 0.3f), std::min(1.0f, c.b + 0.3f),
        c.a};
    ui.insert(ui.end(), {top, left, centre, top, centre, right, left, bottom, centre, centre, bottom, right});
  }
  // A five-pointed star filling a box of width w, point up, lighter at its heart.
  void Star(float cx, float cy, float w, const Color& c) {
    const float u = kWhite, outer = w / 2, inner = outer * 0.45f;
    const UiVertex heart{
        cx, cy, u, u, std::min(1.0f, c.r + 0.25f), std::min(1.0f, c.g + 0.25f), std::min(1.0f, c.b + 0.25f), c.a};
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
    face(1.0f, cx, cy + 2 * q, cx + r, cy + q, cx, cy, cx - r, cy + q);   // top
    face(0.78f, cx - r, cy + q, cx, cy, cx, cy - 2 * q, cx - r, cy - q);  // left
    face(0.6f, cx, cy, cx + r, cy + q, cx + r, cy - q, cx, cy - 2 * q);   // right
  }
  float TextWidth(std::string_view s, float px) {
    float w = 0;
    ForEachCodePoint(s, [&](unsigned cp) {
      if (cp < 32 || cp > 255) cp = '?';
      w += glyphs[cp - 32].xadvance;
    });
    return w * px / kBakePx;
  }
  // Text centred at (cx, cy) in pixels, y up; with `outline` pixels above
  // 0, the letters' outline that far out instead of the letters, and the
  // letters over it in `letters` when given.
  void TextAt(std::string_view s, float cx, float cy, float px, const Color& c, float outline = 0,
              const Color* letters = nullptr) {
    const std::uint32_t fill = letters && outline > 0 ? Bytes(*letters) : 0;
    const float k = px / kBakePx;
    float x = cx - TextWidth(s, px) / 2;
    const float baseline = cy - px * 0.35f;
    // The outline's width in quarter texels, and the texels its quads reach out.
    const float quarters = outline > 0 ? std::clamp(std::round(outline / k * 4), 1.0f, (kReach - 0.5f) * 4) : 0;
    const float grow = quarters > 0 ? std::min(static_cast<float>(kReach), std::ceil(quarters / 4) + 1) : 0;
    const float mark = 2 * quarters;
    constexpr auto A = static_cast<float>(kAtlas);
    ForEachCodePoint(s, [&](unsigned cp) {
      if (cp < 32 || cp > 255) cp = '?';
      const stbtt_packedchar& b = glyphs[cp - 32];
      const float x0 = x + (b.xoff - grow) * k, x1 = x0 + (static_cast<float>(b.x1 - b.x0) + 2 * grow) * k;
      const float y1 = baseline - (b.yoff - grow) * k, y0 = y1 - (static_cast<float>(b.y1 - b.y0) + 2 * grow) * k;
      Quad(x0, y0, x1, y1, c, mark + (b.x0 - grow) / A, (b.y1 + grow) / A, mark + (b.x1 + grow) / A, (b.y0 - grow) / A);
      for (auto v = ui.end() - 6; v != ui.end(); ++v) v->letters = fill;
      x += b.xadvance * k;
    });
  }

  void DrawUi(const std::vector<UiItem>& items, bool behind, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    const float u = kWhite;
    for (std::size_t i = from; i < std::min(to, items.size()); ++i) {
      const UiItem& item = items[i];
      const std::size_t first = ui.size();
      DrawUiItem(item, u);
      CountUi(first, behind ? FillPart::Background : item.kind == UiKind::Text ? FillPart::Text : FillPart::Shapes);
    }
  }

  void DrawUiItem(const UiItem& item, float u) {
    const float cx = item.centre.x, cy = item.centre.y, w = item.size.x, h = item.size.y;
    const Color& c = item.color;
    switch (item.kind) {
      case UiKind::Quad: {
        const float x0 = cx - w / 2, y0 = cy - h / 2, x1 = cx + w / 2, y1 = cy + h / 2;
        const Color& t = item.top;
        ui.insert(ui.end(), {UiVertex{x0, y0, u, u, c.r, c.g, c.b, c.a}, UiVertex{x1, y0, u, u, c.r, c.g, c.b, c.a},
                             UiVertex{x1, y1, u, u, t.r, t.g, t.b, t.a}, UiVertex{x0, y0, u, u, c.r, c.g, c.b, c.a},
                             UiVertex{x1, y1, u, u, t.r, t.g, t.b, t.a}, UiVertex{x0, y1, u, u, t.r, t.g, t.b, t.a}});
        break;
      }
      case UiKind::Frame: {
        const float x0 = cx - w / 2, y0 = cy - h / 2;
        const float x1 = x0 + w, y1 = y0 + h, k = item.thickness;
        Quad(x0, y0, x1, y0 + k, c);
        Quad(x0, y1 - k, x1, y1, c);
        Quad(x0, y0, x0 + k, y1, c);
        Quad(x1 - k, y0, x1, y1, c);
        break;
      }
      case UiKind::Gem: Rhombus(cx, cy, w, h, c); break;
      case UiKind::Star: Star(cx, cy, w, c); break;
      case UiKind::Cube: Cube(cx, cy, w, h, c); break;
      case UiKind::Picture:
        if (item.mesh) MeshPicture(item);
        break;
      case UiKind::Text: {
        const std::string_view text = current->TextOf(item);
        // An outlined run's shadow is the outline's shape.
        const bool outlined = item.outline.a > 0 && item.outlineWidth > 0;
        const float rim = outlined ? item.outlineWidth : 0;
        if (item.shadow.a > 0)
          TextAt(text, cx + item.shadowOffset.x, cy + item.shadowOffset.y, item.px, item.shadow, rim);
        // The outline and its letters in one quad a letter: the fill of one.
        if (outlined) {
          TextAt(text, cx, cy, item.px, item.outline, rim, &c);
        } else {
          TextAt(text, cx, cy, item.px, c);
        }
        break;
      }
    }
  }

  // Draws the interface gathered so far; `flat` when none of it samples the
  // font (shapes only), with the program that reads no texture.
  void FlushUi(bool flat = false) {
    if (ui.empty()) return;
    if (flat) {
      glUseProgram(flatUiProgram);
      glUniform2f(uFlatScreen, static_cast<float>(fbWidth), static_cast<float>(fbHeight));
      glUniform1f(uFlatDepth, uiDepth);
    } else {
      glUseProgram(uiProgram);
      glUniform2f(uScreen, static_cast<float>(fbWidth), static_cast<float>(fbHeight));
      glUniform1f(uDepth, uiDepth);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, fontTexture);
      glUniform1i(uFont, 0);
    }
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.size() * sizeof(UiVertex)), ui.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(ui.size()));
    ++stats->drawCalls;
    ui.clear();
  }
};

namespace {
constexpr float kFar = 1e6f;  // further than any texel of the atlas from a letter

// One of the outline field's two chamfer passes over the atlas: top left
// to bottom right looking up and left, or back looking down and right.
// `far` is N + 2 texels square, its border far from any letter.
void FieldPass(std::vector<float>& far, size_t N, bool forward) {
  constexpr float kDiagonal = 1.41421356f;
  const size_t W = N + 2;
  const std::ptrdiff_t step = forward ? 1 : -1;
  const std::ptrdiff_t back = forward ? -static_cast<std::ptrdiff_t>(W) : static_cast<std::ptrdiff_t>(W);
  for (size_t i = 1; i <= N; ++i) {
    const size_t y = forward ? i : N + 1 - i;
    float* row = far.data() + y * W;
    const float* near = row + back;  // the row already passed
    for (size_t j = 1; j <= N; ++j) {
      const std::ptrdiff_t x = static_cast<std::ptrdiff_t>(forward ? j : N + 1 - j);
      float d = row[x];
      d = std::min(d, row[x - step] + 1);
      d = std::min(d, near[x] + 1);
      d = std::min(d, near[x - step] + kDiagonal);
      d = std::min(d, near[x + step] + kDiagonal);
      row[x] = d;
    }
  }
}
}  // namespace

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {
  impl_->stats = &stats_;
}
GlRenderer::~GlRenderer() = default;

void GlRenderer::Release() {
  Impl& m = *impl_;
  for (auto& entry : m.meshes) {
    GpuMesh& g = entry.second;
    const GLuint buffers[] = {g.vbo, g.ibo, g.instances};
    glDeleteBuffers(3, buffers);
    glDeleteVertexArrays(1, &g.vao);
  }
  m.meshes.clear();
  glDeleteBuffers(1, &m.uiVbo);
  glDeleteVertexArrays(1, &m.uiVao);
  glDeleteTextures(1, &m.fontTexture);
  glDeleteProgram(m.meshProgram);
  glDeleteProgram(m.uiProgram);
  glDeleteProgram(m.flatUiProgram);
  m.uiVbo = m.uiVao = m.fontTexture = m.meshProgram = m.uiProgram = m.flatUiProgram = 0;
}

bool GlRenderer::Init(const std::string& fontPath) {
  std::string font;
  FileLayer files;
  if (files.Read(fontPath, font) != FileLayer::ReadResult::Ok || font.empty()) {
    ErrorOut() << "tilefall: cannot read the font " << fontPath << "\n";
    return false;
  }
  return Init(std::vector<unsigned char>(font.begin(), font.end()), fontPath);
}

bool GlRenderer::Init(const std::vector<unsigned char>& ttf, const std::string& fontName) {
  StartStep step = StartStep::Going;
  while (step == StartStep::Going) step = InitStep(ttf, fontName);
  return step == StartStep::Done;
}

GlRenderer::StartStep GlRenderer::InitStep(const std::vector<unsigned char>& ttf, const std::string& fontName) {
  Impl& m = *impl_;
  bool ok = true;
  // A program's compiling and linking is waited for when its state is read.
  switch (m.startStep) {
    case 0: ok = (m.meshProgram = Program(kMeshVs, kFlatFs)) != 0; break;
    case 1: ok = (m.uiProgram = Program(kUiVs, kUiFs)) != 0; break;
    case 2: ok = (m.flatUiProgram = Program(kUiVs, kFlatFs)) != 0; break;
    case 3: InitBuffers(); break;
    case 4: ok = PackFont(ttf, fontName); break;
    case 5: FieldPass(m.far, Impl::kAtlas, true); break;
    case 6: FieldPass(m.far, Impl::kAtlas, false); break;
    case 7: MakeAtlas(); break;
    default: return StartStep::Done;
  }
  if (!ok) return StartStep::Failed;
  return ++m.startStep > 7 ? StartStep::Done : StartStep::Going;
}

void GlRenderer::InitBuffers() {
  Impl& m = *impl_;
  m.uViewProj = glGetUniformLocation(m.meshProgram, "uViewProj");
  m.uLightDir = glGetUniformLocation(m.meshProgram, "uLightDir");
  m.uFog = glGetUniformLocation(m.meshProgram, "uFog");
  m.uScreen = glGetUniformLocation(m.uiProgram, "uScreen");
  m.uFont = glGetUniformLocation(m.uiProgram, "uFont");
  m.uDepth = glGetUniformLocation(m.uiProgram, "uDepth");
  m.uFlatScreen = glGetUniformLocation(m.flatUiProgram, "uScreen");
  m.uFlatDepth = glGetUniformLocation(m.flatUiProgram, "uDepth");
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
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex), reinterpret_cast<void*>(8 * sizeof(float)));
  glBindVertexArray(0);
  m.ui.reserve(8192);
}

bool GlRenderer::PackFont(const std::vector<unsigned char>& ttf, const std::string& fontName) {
  Impl& m = *impl_;
  if (ttf.empty()) {
    ErrorOut() << "tilefall: cannot read the font " << fontName << "\n";
    return false;
  }
  constexpr int A = Impl::kAtlas;
  std::vector<unsigned char>& coverage = m.coverage;
  coverage.assign(static_cast<size_t>(A) * A, 0);
  stbtt_pack_context pack;
  if (!stbtt_PackBegin(&pack, coverage.data(), A, A, 0, Impl::kPadding, nullptr)) return false;
  const int packed = stbtt_PackFontRange(&pack, ttf.data(), 0, Impl::kBakePx, 32, 224, m.glyphs.data());
  stbtt_PackEnd(&pack);
  if (!packed) {
    ErrorOut() << "tilefall: the font " << fontName << " does not fit its atlas\n";
    return false;
  }
  coverage.back() = 255;  // the white texel that shapes sample
  // The outline field: how far each texel is from the nearest letter
  // texel, as 1 at a letter down to 0 at kReach. It has a border of far
  // texels all round, so that its passes need not ask where the atlas ends.
  constexpr size_t N = Impl::kAtlas;
  constexpr size_t W = N + 2;
  m.far.assign(W * W, kFar);
  for (size_t y = 0; y < N; ++y) {
    for (size_t x = 0; x < N; ++x) {
      if (coverage[y * N + x] >= 128) m.far[(y + 1) * W + x + 1] = 0.0f;
    }
  }
  return true;
}

void GlRenderer::MakeAtlas() {
  Impl& m = *impl_;
  constexpr int A = Impl::kAtlas;
  const std::vector<unsigned char>& coverage = m.coverage;
  const std::vector<float>& far = m.far;
  constexpr size_t N = Impl::kAtlas;
  constexpr size_t W = N + 2;
  std::vector<unsigned char> atlas(coverage.size() * 2);
  for (size_t y = 0; y < N; ++y) {
    const unsigned char* cover = &coverage[y * N];
    const float* row = &far[(y + 1) * W + 1];
    unsigned char* out = &atlas[2 * y * N];
    for (size_t x = 0; x < N; ++x) {
      out[2 * x] = cover[x];
      // std::lround of a value from 0 to 255, without its call (slow in the
      // browser): a float plus a half is exact in double, so its floor
      // rounds half away from zero as lround does.
      const float v = 255 * std::clamp(1 - row[x] / Impl::kReach, 0.0f, 1.0f);
      out[2 * x + 1] = static_cast<unsigned char>(std::floor(static_cast<double>(v) + 0.5));
    }
  }
  glGenTextures(1, &m.fontTexture);
  glBindTexture(GL_TEXTURE_2D, m.fontTexture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, A, A, 0, GL_RG, GL_UNSIGNED_BYTE, atlas.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  m.coverage = {};
  m.far = {};
}

void GlRenderer::Render(Engine& engine, int fbw, int fbh) {
  Impl& m = *impl_;
  m.frame.Build(engine, fbw, fbh);
  Draw(m.frame);
}

const DrawList& GlRenderer::frame() const {
  return impl_->frame;
}

void GlRenderer::Draw(const DrawList& frame) {
  Begin(frame);
  // An opaque box over the whole framebuffer (the loading screen) hides
  // what comes before it: only it and what follows are drawn.
  const std::size_t cover = frame.Cover();
  if (cover == frame.front.size()) DrawBehindFront(frame);
  DrawFront(frame, cover == frame.front.size() ? 0 : cover, frame.front.size());
}

void GlRenderer::Begin(const DrawList& frame) {
  Impl& m = *impl_;
  stats_ = {};
  m.countFill = countFill_;
  m.screen = Rect{0, 0, static_cast<float>(frame.width), static_cast<float>(frame.height)};
  m.current = &frame;
  m.fbWidth = frame.width;
  m.fbHeight = frame.height;
  glViewport(0, 0, m.fbWidth, m.fbHeight);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(frame.clear.r, frame.clear.g, frame.clear.b, frame.clear.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Colours blend by their alpha; the framebuffer's own alpha stays opaque,
  // so that a screenshot shows what the window shows.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void GlRenderer::DrawFront(const DrawList& frame, std::size_t from, std::size_t to) {
  Impl& m = *impl_;
  // The canvases in front, lowest sorting order first.
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glViewport(0, 0, m.fbWidth, m.fbHeight);
  m.DrawUi(frame.front, false, from, to);
  m.FlushUi();
}

void GlRenderer::DrawBehindFront(const DrawList& frame) {
  Impl& m = *impl_;
  if (countFill_) CountSceneFill(frame, stats_.fill);
  if (frame.hasCamera) m.UploadInstances();

  // The background and the canvases behind the scene.
  glDisable(GL_DEPTH_TEST);
  glBindTexture(GL_TEXTURE_2D, m.fontTexture);
  glEnable(GL_BLEND);
  // A background of opaque shapes needs neither blending nor the font, and
  // it is drawn after the scene's opaque pass at the far end of the depth
  // range: the depth test then spares its pixels under the path and the
  // cube, and each of the others is written once, read from nothing.
  bool flat = true, opaque = true;
  for (const UiItem& item : frame.behind) {
    flat = flat && item.kind != UiKind::Text && item.kind != UiKind::Picture;
    opaque = opaque && item.color.a >= 1 && (item.kind != UiKind::Quad || item.top.a >= 1);
  }
  const bool late = frame.hasCamera && flat && opaque;
  if (!late) {
    if (opaque) glDisable(GL_BLEND);
    m.DrawUi(frame.behind, true);
    m.FlushUi(flat);
    glEnable(GL_BLEND);
  }

  if (frame.hasCamera) {
    const Rect& vp = frame.viewport;
    auto sceneView = [&] {
      glViewport(static_cast<GLint>(vp.x), static_cast<GLint>(vp.y), static_cast<GLsizei>(vp.width),
                 static_cast<GLsizei>(vp.height));
      glUseProgram(m.meshProgram);
    };
    sceneView();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glUniformMatrix4fv(m.uViewProj, 1, GL_FALSE, &frame.viewProj[0][0]);
    glUniform3f(m.uLightDir, frame.lightDir.x, frame.lightDir.y, frame.lightDir.z);
    glUniform3f(m.uFog, frame.fog.r, frame.fog.g, frame.fog.b);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    m.DrawBatches(false);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    if (late) {
      glViewport(0, 0, m.fbWidth, m.fbHeight);
      m.uiDepth = 1;
      m.DrawUi(frame.behind, true);
      m.FlushUi(true);
      m.uiDepth = 0;
      sceneView();
    }
    glEnable(GL_BLEND);
    m.DrawBatches(true);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
  }
}

namespace {
// The programs and states that Draw draws with (keep in step with it).
struct DrawState {
  enum Program : std::uint8_t { Mesh, Ui, FlatUi } program;
  bool blend, depthTest, depthWrite, cull, colour;
};
constexpr DrawState kDrawStates[] = {
    {DrawState::FlatUi, false, false, true, false, true},  // an opaque background
    {DrawState::FlatUi, true, false, true, false, true},   // canvases of shapes only
    {DrawState::Ui, false, false, true, false, true},      // an opaque canvas with letters
    {DrawState::Ui, true, false, true, false, true},       // the canvases in front
    {DrawState::FlatUi, false, true, false, false, true},  // the background behind the scene
    {DrawState::Mesh, false, true, true, true, true},      // the opaque scene
    {DrawState::Mesh, false, true, true, false, true},
    {DrawState::Mesh, true, true, false, true, true},  // its transparent meshes
    {DrawState::Mesh, true, true, false, false, true},
    {DrawState::Mesh, true, true, true, false, false},  // a fading picture's depth
    {DrawState::Mesh, true, true, true, false, true},   // a picture
};

// A few pixels of the canvas's kind (multisampled colour, and depth), bound
// for drawing: what is drawn there is never seen, only made ready.
struct Offscreen {
  static constexpr GLsizei kSide = 4;
  GLuint framebuffer = 0, buffers[2] = {0, 0};
  Offscreen() {
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(2, buffers);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_RGB8, kSide, kSide);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_DEPTH24_STENCIL8, kSide, kSide);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
  }
  // Back to the canvas. A fence sends the work on at once; a flush alone
  // leaves it queued until something waits for it, which would be the next frame.
  ~Offscreen() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(2, buffers);
    glDeleteSync(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
    glFlush();
  }
  Offscreen(const Offscreen&) = delete;
  Offscreen& operator=(const Offscreen&) = delete;
};
}  // namespace

void GlRenderer::DrawHidden(const DrawList& frame) {
  const std::size_t cover = frame.Cover();
  if (cover == frame.front.size()) return;
  const RenderStats shown = stats_;
  {
    const Offscreen target;
    Begin(frame);
    DrawBehindFront(frame);
    DrawFront(frame, 0, cover);
  }
  stats_ = shown;
}

void GlRenderer::WarmUp() {
  Impl& m = *impl_;
  const Offscreen target;
  constexpr GLsizei kSide = Offscreen::kSide;
  m.fbWidth = m.fbHeight = kSide;
  glViewport(0, 0, kSide, kSide);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);  // a picture clears the depth of its square
  glScissor(0, 0, kSide / 2, kSide / 2);
  glClear(GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);

  if (m.warmTriangle.indices.empty()) {
    m.warmTriangle.vertices = {-1, -1, 0, 0, 0, 1, 1, 1, 1, 3, -1, 0, 0, 0, 1, 1, 1, 1, -1, 3, 0, 0, 0, 1, 1, 1, 1};
    m.warmTriangle.indices = {0, 1, 2};
  }
  GpuMesh& triangle = m.Upload(m.warmTriangle);
  const MeshInstance instance{glm::mat4(1), {1, 1, 1, 0.5f}};
  glBindBuffer(GL_ARRAY_BUFFER, triangle.instances);
  glBufferData(GL_ARRAY_BUFFER, sizeof instance, &instance, GL_DYNAMIC_DRAW);
  glDepthFunc(GL_LEQUAL);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  auto set = [](GLenum capability, bool on) { on ? glEnable(capability) : glDisable(capability); };
  for (const DrawState& state : kDrawStates) {
    set(GL_BLEND, state.blend);
    set(GL_DEPTH_TEST, state.depthTest);
    set(GL_CULL_FACE, state.cull);
    glDepthMask(state.depthWrite ? GL_TRUE : GL_FALSE);
    const GLboolean colour = state.colour ? GL_TRUE : GL_FALSE;
    glColorMask(colour, colour, colour, colour);
    if (state.program == DrawState::Mesh) {
      glUseProgram(m.meshProgram);
      const glm::mat4 identity(1);
      glUniformMatrix4fv(m.uViewProj, 1, GL_FALSE, &identity[0][0]);
      glBindVertexArray(triangle.vao);
      glDrawElementsInstanced(GL_TRIANGLES, triangle.count, GL_UNSIGNED_SHORT, nullptr, 1);
    } else {
      m.ui.assign(
          {{0, 0, 0, 0, 1, 1, 1, 0.5f}, {kSide * 2, 0, 0, 0, 1, 1, 1, 0.5f}, {0, kSide * 2, 0, 0, 1, 1, 1, 0.5f}});
      m.uiDepth = state.depthTest ? 1.0f : 0.0f;
      m.FlushUi(state.program == DrawState::FlatUi);
    }
  }
  m.uiDepth = 0;
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
}

bool GlRenderer::ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba) const {
  rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  return glGetError() == GL_NO_ERROR;
}

}  // namespace tf
