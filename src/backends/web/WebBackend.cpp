#include "backends/web/WebBackend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "backends/gles3/GlRenderer.h"
#include "backends/web/WebPage.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Screen.h"

namespace tf {

namespace {

constexpr const char* kCanvas = "#canvas";

WebBackend* lifecycleTarget = nullptr;  // the page's one backend, for the lifecycle's events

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

EM_BOOL OnMouseDown(int, const EmscriptenMouseEvent* e, void* data) {
  ResumeAudio();
  if (e->button == 0) self(data)->OnButtonDown(0, static_cast<float>(e->targetX), static_cast<float>(e->targetY));
  if (e->button == 2) self(data)->OnButtonDown(1, static_cast<float>(e->targetX), static_cast<float>(e->targetY));
  return EM_TRUE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* data) {
  if (e->numTouches < 1) return EM_TRUE;
  int which = 0;  // the touch that changed in this event
  int changed = 0;
  for (int i = 0; i < e->numTouches; ++i) {
    if (e->touches[i].isChanged) {
      if (changed++ == 0) which = i;
    }
  }
  const EmscriptenTouchPoint& t = e->touches[which];
  const auto x = static_cast<float>(t.targetX), y = static_cast<float>(t.targetY);
  // The event lists the touches still down and those that just changed.
  const bool lifting = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
  const int down = lifting ? e->numTouches - changed : e->numTouches;
  if (type == EMSCRIPTEN_EVENT_TOUCHSTART) self(data)->OnTouchStart(x, y, down);
  if (type == EMSCRIPTEN_EVENT_TOUCHMOVE && down > 1) self(data)->OnTouchStart(x, y, down);
  if (lifting) {
    ResumeAudio();
    // Inside the gesture, where the browser allows full screen.
    // clang-format off
    if (type == EMSCRIPTEN_EVENT_TOUCHEND) EM_ASM({ if (window['tilefallFullscreen']) window['tilefallFullscreen'](); });
    // clang-format on
    self(data)->OnTouchEnd(x, y, type == EMSCRIPTEN_EVENT_TOUCHEND, down);
  }
  return EM_TRUE;  // no scrolling, zooming or emulated mouse events
}

// Keys stand for the mouse's buttons: Space or Enter taps, the Up arrow or
// W jumps, Escape pauses. A key held down repeats nothing.
EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* e, void* data) {
  ResumeAudio();
  const std::string code = e->code;
  int button = -1;
  if (code == "Space" || code == "Enter" || code == "NumpadEnter") button = 0;
  if (code == "ArrowUp" || code == "KeyW") button = 1;
  if (code == "Escape") {
    if (!e->repeat) self(data)->OnPauseKey();
    return EM_TRUE;
  }
  if (button < 0) return EM_FALSE;
  if (!e->repeat) self(data)->OnKeyPress(button);
  return EM_TRUE;  // no scrolling by Space or the arrows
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

// The page lifecycle's freeze and resume (the page's own listeners call this).
extern "C" EMSCRIPTEN_KEEPALIVE void tilefall_page_frozen(int frozen) {
  if (lifecycleTarget) lifecycleTarget->OnFrozen(frozen != 0);
}

std::unique_ptr<WebBackend> WebBackend::Open(std::optional<double> fixedDeltaTime, std::vector<unsigned char> font,
                                             float swipeDistance, std::string& error) {
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.alpha = EM_FALSE;
  attrs.antialias = EM_TRUE;
  // The renderer needs WebGL 2's core only; turning on every extension the
  // browser offers asks the GPU process about each, a wait at the start.
  attrs.enableExtensionsByDefault = EM_FALSE;
  std::unique_ptr<WebBackend> b(new WebBackend());
  b->fixedDeltaTime_ = fixedDeltaTime;
  b->font_ = std::move(font);
  b->swipeDistance_ = swipeDistance;
  // The canvas takes its drawn size first: a context made at that size
  // allocates its buffers once (a resize makes them again, and waits for it).
  b->FitCanvas();
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(kCanvas, &attrs);
  if (ctx <= 0) {
    error = "this browser has no WebGL 2";
    return nullptr;
  }
  emscripten_webgl_make_context_current(ctx);
  b->context_ = static_cast<int>(ctx);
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
  lifecycleTarget = b.get();
  // clang-format off
  EM_ASM({
    document.addEventListener('freeze', function() { Module['_tilefall_page_frozen'](1); });
    document.addEventListener('resume', function() { Module['_tilefall_page_frozen'](0); });
  });
  // clang-format on
  b->lastTime_ = emscripten_get_now();
  return b;
}

WebBackend::~WebBackend() {
  if (lifecycleTarget == this) lifecycleTarget = nullptr;
  renderer_.reset();
  if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

GlRenderer::StartStep WebBackend::StartRenderer() {
  if (!starting_) starting_ = std::make_unique<GlRenderer>();
  if (!started_) {
    const GlRenderer::StartStep step = starting_->InitStep(font_, "font.ttf");
    if (step != GlRenderer::StartStep::Done) return step;
    started_ = true;
    return GlRenderer::StartStep::Going;  // the warm-up is a step of its own
  }
  // The compositor reads the canvas back and waits for the GPU (the page's
  // compositor in software does): what each state needs is made now, while
  // the start goes on, instead of in the first frames.
  starting_->WarmUp();
  showing_ = false;
  renderer_ = std::move(starting_);
  return GlRenderer::StartStep::Done;
}

bool WebBackend::MakeRenderer() {
  showing_ = false;
  renderer_ = std::make_unique<GlRenderer>();
  return renderer_->Init(font_, "font.ttf");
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
  const double top = EM_ASM_DOUBLE({ return window['tilefallInsets'] ? window['tilefallInsets'][0] : 0; });
  const double right = EM_ASM_DOUBLE({ return window['tilefallInsets'] ? window['tilefallInsets'][1] : 0; });
  const double bottom = EM_ASM_DOUBLE({ return window['tilefallInsets'] ? window['tilefallInsets'][2] : 0; });
  const double left = EM_ASM_DOUBLE({ return window['tilefallInsets'] ? window['tilefallInsets'][3] : 0; });
  const bool turned = EM_ASM_INT({ return window['tilefallTurned'] ? 1 : 0; }) != 0;
  const bool leftFullscreen = EM_ASM_INT({ var l = window['tilefallLeftFullscreen']; window['tilefallLeftFullscreen'] = false; return l ? 1 : 0; }) != 0;
  // clang-format on
  if (top + bottom + left + right > 0) {
    Screen::SetSafeArea(Rect{static_cast<float>(left), static_cast<float>(bottom),
                             static_cast<float>(std::max(1.0, cssW - left - right)),
                             static_cast<float>(std::max(1.0, cssH - top - bottom))});
  } else {
    Screen::UseWholeScreenAsSafeArea();
  }
  // A phone on its side waits under the sign; leaving full screen pauses until a press.
  if (turned != turned_) {
    turned_ = turned;
    SetAway();
  }
  if (leftFullscreen) gate_.Request();
}

double WebBackend::NextDeltaTime() {
  const double now = emscripten_get_now();
  const double dt = (now - lastTime_) / 1000.0;
  lastTime_ = now;
  if (fixedDeltaTime_) return *fixedDeltaTime_;
  return gate_.FrameTime(dt);
}

void WebBackend::ForgetTime() {
  lastTime_ = emscripten_get_now();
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
  // A frame that built scenes has done its share: its picture is made in a
  // task of its own after it, so that neither the making nor the page's
  // wait for the GPU lengthens an already long task.
  const int scenes = Engine::Current().LoadedSceneCount();
  const bool built = scenes > scenesSeen_;
  scenesSeen_ = scenes;
  if (!built) {
    Show();
    return;
  }
  web::RunLater([] {
    if (lifecycleTarget && Engine::HasCurrent()) lifecycleTarget->Show();
  });
}

void WebBackend::Show() {
  if (contextLost_ || !renderer_) return;
  next_.Build(Engine::Current(), fbWidth_, fbHeight_);
  // The first frame shows the background alone, and the loading screen
  // covers it at the next: until the scene or the interface shows, the
  // canvas keeps the page's ground and the page does not wait for a
  // picture that is gone at once.
  if (!showing_ && !next_.hasCamera && next_.front.empty()) return;
  if (showing_ && next_.ShowsTheSameAs(shown_)) {
    // What the loading screen hides is drawn once out of sight, while the
    // screen stays still: the frame that first shows it then costs what
    // any frame does. Not at the first still frame: the page waits then
    // for the picture on the screen, and would wait for this too.
    if (!hiddenDrawn_ && ++stillFrames_ == 2) {
      hiddenDrawn_ = true;
      renderer_->DrawHidden(shown_);
    }
    return;
  }
  renderer_->Draw(next_);
  std::swap(shown_, next_);
  showing_ = true;
  stillFrames_ = 0;
  if (!everShown_) {
    everShown_ = true;
    web::EndPageLoading();  // the page's loading screen stayed until now
  }
}

int WebBackend::TakePauseChange() {
  const int c = gate_.TakeChange();
  // Coming back must not count the time away as one long frame.
  if (c < 0) lastTime_ = emscripten_get_now();
  return c;
}

void WebBackend::OnButtonDown(int button, float cssX, float cssY) {
  downX_ = cssX;
  downY_ = cssY;
  if (gate_.Swallows()) return;  // the press that ends a pause does only that
  pendingDown_[button] = true;
}

void WebBackend::OnKeyPress(int button) {
  if (gate_.Swallows()) return;
  pendingDown_[button] = true;  // where the last press was
}

void WebBackend::OnPauseKey() {
  gate_.Request();
}

void WebBackend::OnTouchStart(float cssX, float cssY, int down) {
  // A second finger makes the gesture a pinch or the like: it neither taps
  // nor swipes, until every finger has left.
  if (down > 1) {
    multiTouch_ = true;
    return;
  }
  if (down == 1 && !multiTouch_) {
    touchX_ = cssX;
    touchY_ = cssY;
  }
}

void WebBackend::OnTouchEnd(float /*cssX*/, float cssY, bool ended, int down) {
  const bool single = !multiTouch_;
  if (down == 0) multiTouch_ = false;
  if (!single || !ended) return;
  // Page y grows downwards: an upward swipe has the end above the start.
  const bool swipeUp = touchY_ - cssY > swipeDistance_;
  OnButtonDown(swipeUp ? 1 : 0, touchX_, touchY_);
}

void WebBackend::SetAway() {
  gate_.SetAway(hidden_ || frozen_ || contextLost_ || turned_);
}

void WebBackend::OnVisibility(bool hidden) {
  hidden_ = hidden;
  SetAway();
}

void WebBackend::OnFrozen(bool frozen) {
  frozen_ = frozen;
  SetAway();
}

void WebBackend::OnContextLost() {
  contextLost_ = true;
  web::ShowNotice("graphicsLost");
  SetAway();
}

void WebBackend::OnContextRestored() {
  contextLost_ = false;
  emscripten_webgl_make_context_current(context_);
  // Every GL resource is made again on the new context.
  renderer_.reset();
  if (!MakeRenderer()) {
    web::ShowNotice("graphicsNotRestored");
    return;
  }
  web::ShowNotice("");
  SetAway();
}

}  // namespace tf
