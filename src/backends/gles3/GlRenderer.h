// The OpenGL ES 3.0 / WebGL 2 renderer: it builds the frame's draw list
// from the engine (portable, see DrawList.h) and turns it into GL calls:
// the background and the canvases behind the scene, the 3D scene (each
// batch of one mesh drawn instanced, so the number of draw calls does not
// depend on how many tiles are on screen), then the canvases in front.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Coverage.h"
#include "engine/render/DrawList.h"

namespace tf {

class Engine;

struct RenderStats {
  int drawCalls = 0;
  int instances = 0;
  FillCount fill;  // counted only while CountFill is on
};

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;
  // Needs a current GL ES 3 context; false (with a message) when it fails.
  bool Init(const std::string& fontPath);
  // The same with the font's bytes at hand (`fontName` names it in messages).
  bool Init(const std::vector<unsigned char>& ttf, const std::string& fontName);
  // The same start in steps (each program, the buffers, the font's letters,
  // the two passes of their outline field, the atlas), each short enough
  // for a task of its own in a page: the next step, Going while more are left.
  enum class StartStep { Going, Done, Failed };
  StartStep InitStep(const std::vector<unsigned char>& ttf, const std::string& fontName);
  // Draws a few offscreen pixels with each program and state the frames use,
  // and has the GPU get on with them. Where the GL makes what a state needs
  // at its first use (software GL does, and a page's compositor then waits
  // for it), that is done during the rest of the start instead of in the
  // first frames. Needs a started renderer.
  void WarmUp();
  // Deletes every GL object it made; needs their context current. A host
  // calls it before the context goes (the destructor deletes none, as the
  // context may be gone by then).
  void Release();
  // Builds the engine's frame for a framebuffer of that size and draws it.
  void Render(Engine& engine, int framebufferWidth, int framebufferHeight);
  // Draws a frame already built.
  void Draw(const DrawList& frame);
  // The list the last Render built.
  const DrawList& frame() const;
  // The last frame, bottom row last, as RGBA.
  bool ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba) const;
  const RenderStats& stats() const { return stats_; }
  // Counts the pixels each pass covers in the frames drawn from now on (a
  // frame's worth of work on the CPU: for measuring, not for play).
  void CountFill(bool on) { countFill_ = on; }

 private:
  struct Impl;
  void InitBuffers();
  bool PackFont(const std::vector<unsigned char>& ttf, const std::string& fontName);
  void MakeAtlas();
  // The background, the canvases behind the scene and the scene.
  void DrawBehindFront(const DrawList& frame);
  std::unique_ptr<Impl> impl_;
  RenderStats stats_;
  bool countFill_ = false;
};

}  // namespace tf
