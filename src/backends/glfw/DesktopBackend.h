// The desktop backend: a GLFW window with an OpenGL ES 3 context, the mouse
// and keys (left button, Space or Enter tap; right button, Up or W jump),
// focus lost, minimising and Escape as the application's pause (held until
// a press once the window is back), closing as its quit, a measured and clamped frame
// time capped at 60 Hz, and the renderer.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/gles3/GlRenderer.h"
#include "engine/PauseGate.h"
#include "engine/PlatformBackend.h"

struct GLFWwindow;

namespace tf {

class DesktopBackend : public PlatformBackend {
 public:
  // Opens the window; empty (with the reason in `error`) when there is no display.
  // `capFrameRate` false lets frames run as fast as they can (benchmarks).
  static std::unique_ptr<DesktopBackend> Open(int width, int height, std::optional<double> fixedDeltaTime,
                                              const std::string& fontPath, std::string& error,
                                              bool capFrameRate = true);
  ~DesktopBackend() override;

  double NextDeltaTime() override;
  void PollInput(InputState& input) override;
  void Render() override;
  bool HasWindow() const override { return true; }
  void Present() override;
  bool ShouldClose() const override;
  int TakePauseChange() override;
  bool ReadFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) override;
  const RenderStats& stats() const { return renderer_.stats(); }
  void CountFill(bool on) { renderer_.CountFill(on); }

 private:
  DesktopBackend() = default;
  void Press(int button);
  static void OnMouseButton(GLFWwindow* w, int button, int action, int mods);
  static void OnKey(GLFWwindow* w, int key, int scancode, int action, int mods);
  static void OnFocus(GLFWwindow* w, int focused);
  static void OnIconify(GLFWwindow* w, int iconified);

  GLFWwindow* window_ = nullptr;
  GlRenderer renderer_;
  std::optional<double> fixedDeltaTime_;
  double lastTime_ = 0;
  double nextFrameAt_ = 0;
  PauseGate gate_;
  bool focused_ = false;
  bool hadFocus_ = false;
  bool iconified_ = false;
  bool capFrameRate_ = true;
  bool pendingDown_[2] = {};
  double mouseX_ = 0, mouseY_ = 0;
};

}  // namespace tf
