// The OpenGL ES 3.0 / WebGL 2 renderer: the background gradient, the 3D
// scene (meshes grouped by mesh and colour and drawn instanced, so the
// number of draw calls does not depend on how many tiles are on screen),
// then the canvases by sorting order. The game is letterboxed to 9:16.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace tf {

class Engine;
class GameObject;

struct RenderStats {
  int drawCalls = 0;
  int instances = 0;
};

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  // Needs a current GL ES 3 context; false (with a message) when it fails.
  bool Init(const std::string& fontPath);
  void Render(Engine& engine, int framebufferWidth, int framebufferHeight);
  // The last frame, bottom row last, as RGBA.
  bool ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba) const;
  const RenderStats& stats() const { return stats_; }

  // Where the game is drawn inside the framebuffer.
  struct Viewport {
    int x, y, width, height;
  };
  static Viewport Letterbox(int framebufferWidth, int framebufferHeight);

 private:
  struct Impl;
  Impl* impl_;
  RenderStats stats_;
};

// The background's two colours (top, bottom), set by the game's themes.
void SetBackgroundGradient(const Color& top, const Color& bottom);

}  // namespace tf
