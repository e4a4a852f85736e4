#include "backends/web/WebBackend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "backends/gles3/GlRenderer.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Screen.h"

namespace tf {

namespace {

constexpr const char* kCanvas = "#canvas";

WebBackend* self(void* data) {
  return static_cast<WebBackend*>(data);
}

// Browsers start audio suspended until a gesture: every gesture resumes it
// (inside the event handler, where the browser allows it).
void ResumeAudio() {
  // clang-format off
  EM_ASM({
    if (typeof AL !== 'undefined' && AL.currentCtx && AL.currentCtx.audioCtx &&
        AL.currentCtx.audioCtx.state !== 'running') {
      AL.currentCtx.audioCtx.resume();
    }
  });
  // clang-format on
}

// One line on the page (the page's own script shows it), "" to clear it.
void ShowNotice(const char* text) {
  // clang-format off
  EM_ASM({ if (window.tilefallNotice) window.tilefallNotice(UTF8ToString($0)); }, text);
  // clang-format on
}

EM_BOOL OnMouseDown(int, const EmscriptenMouseEvent* e, void* data) {
  ResumeAudio();
  if (e->button == 0) self(data)->OnButtonDown(0, static_cast<float>(e->targetX), static_cast<float>(e->targetY));
  if (e->button == 2) self(data)->OnButtonDown(1, static_cast<float>(e->targetX), static_cast<float>(e->targetY));
  return EM_TRUE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* data) {
  if (e->numTouches < 1) return EM_TRUE;
  int which = 0;  // the touch that changed in this event
  for (int i = 0; i < e->numTouches; ++i) {
    if (e->touches[i].isChanged) {
      which = i;
      break;
    }
  }
  const EmscriptenTouchPoint& t = e->touches[which];
  const auto x = static_cast<float>(t.targetX), y = static_cast<float>(t.targetY);
  if (type == EMSCRIPTEN_EVENT_TOUCHSTART) self(data)->OnTouchStart(x, y);
  if (type == EMSCRIPTEN_EVENT_TOUCHEND) {
    ResumeAudio();
    // Inside the gesture, where the browser allows full screen.
    // clang-format off
    EM_ASM({ if (window.tilefallFullscreen) window.tilefallFullscreen(); });
    // clang-format on
    self(data)->OnTouchEnd(x, y);
  }
  return EM_TRUE;  // no scrolling, zooming or emulated mouse events
}

EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent*, void*) {
  ResumeAudio();
  return EM_FALSE;
}

EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
  self(data)->OnVisibility(e->hidden != 0);
  return EM_FALSE;
}

EM_BOOL OnLost(int, const void*, void* data) {
  self(data)->OnContextLost();
  return EM_TRUE;
}

EM_BOOL OnRestored(int, const void*, void* data) {
  self(data)->OnContextRestored();
  return EM_TRUE;
}

}  // namespace

std::unique_ptr<WebBackend> WebBackend::Open(std::optional<double> fixedDeltaTime, std::string fontPath,
                                             float swipeDistance, std::string& error) {
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.alpha = EM_FALSE;
  attrs.antialias = EM_TRUE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(kCanvas, &attrs);
  if (ctx <= 0) {
    error = "this browser has no WebGL 2";
    return nullptr;
  }
  emscripten_webgl_make_context_current(ctx);
  std::unique_ptr<WebBackend> b(new WebBackend());
  b->context_ = static_cast<int>(ctx);
  b->fixedDeltaTime_ = fixedDeltaTime;
  b->fontPath_ = std::move(fontPath);
  b->swipeDistance_ = swipeDistance;
  b->FitCanvas();
  if (!b->MakeRenderer()) {
    error = "the renderer could not start";
    return nullptr;
  }
  void* data = b.get();
  emscripten_set_mousedown_callback(kCanvas, data, EM_TRUE, OnMouseDown);
  emscripten_set_touchstart_callback(kCanvas, data, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, data, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, data, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, data, EM_TRUE, OnTouch);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, data, EM_TRUE, OnKeyDown);
  emscripten_set_visibilitychange_callback(data, EM_TRUE, OnVisibilityChange);
  emscripten_set_webglcontextlost_callback(kCanvas, data, EM_TRUE, OnLost);
  emscripten_set_webglcontextrestored_callback(kCanvas, data, EM_TRUE, OnRestored);
  // A right click is the jump, never the context menu.
  // clang-format off
  EM_ASM({
    var c = document.querySelector(UTF8ToString($0));
    if (c) c.addEventListener('contextmenu', function(e) { e.preventDefault(); });
  }, kCanvas);
  // clang-format on
  b->lastTime_ = emscripten_get_now();
  return b;
}

WebBackend::~WebBackend() {
  renderer_.reset();
  if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

bool WebBackend::MakeRenderer() {
  renderer_ = std::make_unique<GlRenderer>();
  return renderer_->Init(fontPath_);
}

double WebBackend::DrawnRatio(double cssWidth, double cssHeight, double deviceRatio) {
  double ratio = std::min(deviceRatio, kMaxPixelRatio);
  const double pixels = cssWidth * cssHeight * ratio * ratio;
  if (pixels > kMaxPixels) ratio *= std::sqrt(kMaxPixels / pixels);
  return ratio;
}

void WebBackend::FitCanvas() {
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
  // A ratio-3 phone draws what a ratio-2 one does; CSS scales it up.
  const double ratio = DrawnRatio(cssW, cssH, emscripten_get_device_pixel_ratio());
  cssWidth_ = std::max(1, static_cast<int>(std::lround(cssW)));
  cssHeight_ = std::max(1, static_cast<int>(std::lround(cssH)));
  const int w = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
  const int h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
  if (w != fbWidth_ || h != fbHeight_) {
    emscripten_set_canvas_element_size(kCanvas, w, h);
    fbWidth_ = w;
    fbHeight_ = h;
  }
  Screen::SetSize(cssWidth_, cssHeight_);
  // The safe area from the page's insets (top, right, bottom, left), y up.
  // clang-format off
  const double top = EM_ASM_DOUBLE({ return window.tilefallInsets ? window.tilefallInsets[0] : 0; });
  const double right = EM_ASM_DOUBLE({ return window.tilefallInsets ? window.tilefallInsets[1] : 0; });
  const double bottom = EM_ASM_DOUBLE({ return window.tilefallInsets ? window.tilefallInsets[2] : 0; });
  const double left = EM_ASM_DOUBLE({ return window.tilefallInsets ? window.tilefallInsets[3] : 0; });
  turned_ = EM_ASM_INT({ return window.tilefallTurned ? 1 : 0; }) != 0;
  const bool leftFullscreen = EM_ASM_INT({ var l = window.tilefallLeftFullscreen; window.tilefallLeftFullscreen = false; return l ? 1 : 0; }) != 0;
  // clang-format on
  if (top + bottom + left + right > 0) {
    Screen::SetSafeArea(Rect{static_cast<float>(left), static_cast<float>(bottom),
                             static_cast<float>(std::max(1.0, cssW - left - right)),
                             static_cast<float>(std::max(1.0, cssH - top - bottom))});
  } else {
    Screen::UseWholeScreenAsSafeArea();
  }
  // Leaving full screen pauses behind the veil until the next tap.
  if (leftFullscreen) awayFromFullscreen_ = true;
  SetPaused(hidden_ || contextLost_ || turned_ || awayFromFullscreen_);
}

double WebBackend::NextDeltaTime() {
  const double now = emscripten_get_now();
  const double dt = (now - lastTime_) / 1000.0;
  lastTime_ = now;
  if (fixedDeltaTime_) return *fixedDeltaTime_;
  if (paused_) return 0;     // time does not run while the page is away
  return std::min(dt, 0.1);  // nor jumps after a stall
}

void WebBackend::PollInput(InputState& input) {
  FitCanvas();
  const Vector2 at{downX_, static_cast<float>(cssHeight_) - downY_};  // y up
  input.InjectMousePosition(at);
  // Both buttons in one frame: the turn only.
  if (pendingDown_[0]) {
    input.InjectMouseDown(0, at);
  } else if (pendingDown_[1]) {
    input.InjectMouseDown(1, at);
  }
  pendingDown_[0] = pendingDown_[1] = false;
}

void WebBackend::Render() {
  if (contextLost_ || !renderer_ || !drawing_) return;
  renderer_->Render(Engine::Current(), fbWidth_, fbHeight_);
}

int WebBackend::TakePauseChange() {
  const int c = pauseChange_;
  pauseChange_ = 0;
  return c;
}

void WebBackend::OnButtonDown(int button, float cssX, float cssY) {
  if (awayFromFullscreen_) {
    awayFromFullscreen_ = false;  // this tap takes the veil away, and is no move
    return;
  }
  pendingDown_[button] = true;
  downX_ = cssX;
  downY_ = cssY;
}

void WebBackend::OnTouchStart(float cssX, float cssY) {
  touchX_ = cssX;
  touchY_ = cssY;
}

void WebBackend::OnTouchEnd(float /*cssX*/, float cssY) {
  // Page y grows downwards: an upward swipe has the end above the start.
  const bool swipeUp = touchY_ - cssY > swipeDistance_;
  OnButtonDown(swipeUp ? 1 : 0, touchX_, touchY_);
}

void WebBackend::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  pauseChange_ = paused ? 1 : -1;
  // Coming back must not count the time away as one long frame.
  lastTime_ = emscripten_get_now();
}

void WebBackend::OnVisibility(bool hidden) {
  hidden_ = hidden;
  SetPaused(hidden_ || contextLost_ || turned_ || awayFromFullscreen_);
}

void WebBackend::OnContextLost() {
  contextLost_ = true;
  ShowNotice("The graphics were lost; the game is paused until the browser gives them back.");
  SetPaused(true);
}

void WebBackend::OnContextRestored() {
  contextLost_ = false;
  emscripten_webgl_make_context_current(context_);
  // Every GL resource is made again on the new context.
  renderer_.reset();
  if (!MakeRenderer()) {
    ShowNotice("The graphics could not be restored; reload the page.");
    return;
  }
  ShowNotice("");
  SetPaused(hidden_ || turned_ || awayFromFullscreen_);
}

}  // namespace tf
