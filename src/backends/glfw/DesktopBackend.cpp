#include "backends/glfw/DesktopBackend.h"

#define GLFW_INCLUDE_ES3
#include <GLFW/glfw3.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Screen.h"

namespace tf {

namespace {
DesktopBackend* self(GLFWwindow* w) {
  return static_cast<DesktopBackend*>(glfwGetWindowUserPointer(w));
}
}  // namespace

std::unique_ptr<DesktopBackend> DesktopBackend::Open(int width, int height, std::optional<double> fixedDeltaTime,
                                                     const std::string& fontPath, std::string& error,
                                                     bool capFrameRate) {
  if (!glfwInit()) {
    error = "no display to open a window on; run with --headless";
    return nullptr;
  }
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
  GLFWwindow* window = glfwCreateWindow(width, height, "Tilefall", nullptr, nullptr);
  if (!window) {
    // Some drivers give OpenGL ES only through EGL.
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    window = glfwCreateWindow(width, height, "Tilefall", nullptr, nullptr);
  }
  if (!window) {
    glfwTerminate();
    error = "cannot open an OpenGL ES 3 window on this display; run with --headless";
    return nullptr;
  }
  std::unique_ptr<DesktopBackend> b(new DesktopBackend());
  b->window_ = window;
  b->fixedDeltaTime_ = fixedDeltaTime;
  b->capFrameRate_ = capFrameRate;
  glfwMakeContextCurrent(window);
  glfwSwapInterval(capFrameRate ? 1 : 0);
  glfwSetWindowUserPointer(window, b.get());
  glfwSetMouseButtonCallback(window, OnMouseButton);
  glfwSetKeyCallback(window, OnKey);
  glfwSetWindowFocusCallback(window, OnFocus);
  glfwSetWindowIconifyCallback(window, OnIconify);
  if (!b->renderer_.Init(fontPath)) {
    error = "the renderer could not start";
    return nullptr;
  }
  b->lastTime_ = glfwGetTime();
  b->nextFrameAt_ = b->lastTime_;
  Screen::SetSize(width, height);
  return b;
}

DesktopBackend::~DesktopBackend() {
  // The renderer's GL objects go while their context is still current.
  if (window_) {
    glfwMakeContextCurrent(window_);
    renderer_.Release();
    glfwDestroyWindow(window_);
  }
  glfwTerminate();
}

double DesktopBackend::NextDeltaTime() {
  // Under Xvfb a swap interval does not pace frames: cap at 60 Hz here.
  const double now = glfwGetTime();
  if (capFrameRate_ && now < nextFrameAt_)
    std::this_thread::sleep_for(std::chrono::duration<double>(nextFrameAt_ - now));
  const double t = glfwGetTime();
  nextFrameAt_ = std::max(nextFrameAt_ + 1.0 / 60.0, t - 1.0 / 60.0);
  double dt = t - lastTime_;
  lastTime_ = t;
  if (fixedDeltaTime_) return *fixedDeltaTime_;
  return gate_.FrameTime(dt);
}

void DesktopBackend::PollInput(InputState& input) {
  glfwPollEvents();
  int w = 0, h = 0;
  glfwGetWindowSize(window_, &w, &h);
  Screen::SetSize(w, h);
  glfwGetCursorPos(window_, &mouseX_, &mouseY_);
  const Vector2 at{static_cast<float>(mouseX_), static_cast<float>(h - mouseY_)};  // y up
  input.InjectMousePosition(at);
  for (int b = 0; b < 2; ++b) {
    if (pendingDown_[b]) input.InjectMouseDown(b, at);
    pendingDown_[b] = false;
  }
}

void DesktopBackend::Press(int button) {
  if (gate_.Swallows()) return;  // the press that ends a pause does only that
  pendingDown_[button] = true;
}

void DesktopBackend::OnMouseButton(GLFWwindow* w, int button, int action, int) {
  if (action != GLFW_PRESS) return;
  if (button == GLFW_MOUSE_BUTTON_LEFT) self(w)->Press(0);
  if (button == GLFW_MOUSE_BUTTON_RIGHT) self(w)->Press(1);
}

// Keys stand for the mouse's buttons where the pointer is: Space or Enter
// taps, the Up arrow or W jumps. A key held down repeats nothing.
void DesktopBackend::OnKey(GLFWwindow* w, int key, int, int action, int) {
  if (action != GLFW_PRESS) return;
  DesktopBackend* b = self(w);
  switch (key) {
    case GLFW_KEY_SPACE:
    case GLFW_KEY_ENTER:
    case GLFW_KEY_KP_ENTER: b->Press(0); break;
    case GLFW_KEY_UP:
    case GLFW_KEY_W: b->Press(1); break;
    case GLFW_KEY_ESCAPE: b->gate_.Request(); break;
    default: break;
  }
}

// A window that never had the focus (a display without a window manager
// gives none) has not lost it: only a loss after a gain is away.
void DesktopBackend::OnFocus(GLFWwindow* w, int focused) {
  DesktopBackend* b = self(w);
  b->focused_ = focused != 0;
  if (b->focused_) b->hadFocus_ = true;
  b->gate_.SetAway(b->iconified_ || (b->hadFocus_ && !b->focused_));
}

void DesktopBackend::OnIconify(GLFWwindow* w, int iconified) {
  DesktopBackend* b = self(w);
  b->iconified_ = iconified != 0;
  b->gate_.SetAway(b->iconified_ || (b->hadFocus_ && !b->focused_));
}

int DesktopBackend::TakePauseChange() {
  return gate_.TakeChange();
}

void DesktopBackend::Render() {
  int fbw = 0, fbh = 0;
  glfwGetFramebufferSize(window_, &fbw, &fbh);  // pixels, also on high-DPI screens
  renderer_.Render(Engine::Current(), fbw, fbh);
}

void DesktopBackend::Present() {
  glfwSwapBuffers(window_);
}

bool DesktopBackend::ShouldClose() const {
  return glfwWindowShouldClose(window_);
}

bool DesktopBackend::ReadFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  glfwGetFramebufferSize(window_, &width, &height);
  std::vector<std::uint8_t> bottomUp;
  renderer_.ReadPixels(width, height, bottomUp);
  rgba.resize(bottomUp.size());
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(height - 1 - y) * row), row,
                rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row));
  }
  return true;
}

}  // namespace tf
