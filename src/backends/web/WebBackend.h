// The browser page's host: a WebGL 2 context on the page's canvas drawn by
// the same renderer as the desktop, the canvas kept at its CSS size times
// the device pixel ratio (at most 2, and at most about 2.5 million pixels),
// the page's safe area as the screen's, mouse and touch through the page's events (left
// button, a short touch of one finger, Space or Enter taps; right button, an
// upward swipe, the Up arrow or W jumps; the context menu, scrolling and
// zooming never happen on the canvas), audio resumed at the first gesture,
// the page hidden or frozen, a lost WebGL context and Escape as the
// application's pause, held until a press once the page is back; so are
// the "turn your phone" sign and leaving full screen.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/gles3/GlRenderer.h"
#include "engine/PauseGate.h"
#include "engine/PlatformBackend.h"
#include "engine/render/DrawList.h"

namespace tf {

class WebBackend : public PlatformBackend {
 public:
  // Makes the context on the canvas "#canvas"; empty (with the reason in
  // `error`) when WebGL 2 is missing. `swipeDistance` is the upward distance
  // in CSS pixels that makes a touch a jump.
  static std::unique_ptr<WebBackend> Open(std::optional<double> fixedDeltaTime, std::vector<unsigned char> font,
                                          float swipeDistance, std::string& error);
  // Starts the renderer in the context Open made, a step a call (the
  // shaders, the font's letters, their outline field, its atlas, a warm-up
  // of its states), so that each step is a task of its own at the start:
  // Going while steps are left.
  GlRenderer::StartStep StartRenderer();
  ~WebBackend() override;

  double NextDeltaTime() override;
  void PollInput(InputState& input) override;
  void Render() override;
  bool HasWindow() const override { return true; }
  int TakePauseChange() override;

  // Frames run while drawing is off are not drawn (the automation's runs of many frames at once).
  void SetDrawing(bool on) { drawing_ = on; }
  // The time until the next frame does not count for the game (the page
  // spent it on work of its own, as it does a pause).
  void ForgetTime();

  // Drawn pixels per CSS pixel for a canvas of that CSS size on a screen of that device ratio.
  static double DrawnRatio(double cssWidth, double cssHeight, double deviceRatio);

  static constexpr double kMaxPixelRatio = 2;
  static constexpr double kMaxPixels = 2.5e6;

  // Event handlers of the page (called from the html5 callbacks).
  void OnButtonDown(int button, float cssX, float cssY);
  void OnKeyPress(int button);  // a key standing for a mouse button
  void OnPauseKey();
  // `down`: the fingers on the screen after the event. Only a gesture of
  // one finger taps (where it began) or jumps (if it went up far enough).
  void OnTouchStart(float cssX, float cssY, int down);
  void OnTouchEnd(float cssX, float cssY, bool ended, int down);
  void OnVisibility(bool hidden);
  void OnFrozen(bool frozen);  // the page lifecycle's freeze and resume
  void OnContextLost();
  void OnContextRestored();

 private:
  WebBackend() = default;
  void SetAway();
  bool MakeRenderer();
  void FitCanvas();
  void Show();  // draws the engine's frame unless the screen shows it already

  int context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<GlRenderer> starting_;  // the renderer between its first and last step
  bool started_ = false;                  // its steps are done; its warm-up is next
  bool hiddenDrawn_ = false;              // what the loading screen hides was drawn out of sight
  // The picture on the screen and the next one. While an opaque shape
  // covers the whole screen (the loading screen), what moves behind it is
  // not seen: a frame whose items from that shape on are those on the
  // screen is not drawn again (the canvas keeps its picture).
  DrawList shown_;
  DrawList next_;
  bool showing_ = false;             // shown_ is on the canvas
  int scenesSeen_ = 0;               // the scenes loaded at the last frame
  int stillFrames_ = 0;              // frames since shown_ was drawn that showed the same
  bool everShown_ = false;           // a picture was drawn: the page's loading screen is gone
  std::vector<unsigned char> font_;  // the TrueType bytes the page fetched
  std::optional<double> fixedDeltaTime_;
  float swipeDistance_ = 60;
  double lastTime_ = 0;  // ms
  bool hidden_ = false;
  bool contextLost_ = false;
  bool turned_ = false;  // a phone on its side: the sign covers the game
  bool drawing_ = true;
  bool frozen_ = false;
  PauseGate gate_;
  bool multiTouch_ = false;
  bool pendingDown_[2] = {};
  float downX_ = 0, downY_ = 0;    // CSS pixels, y down
  float touchX_ = 0, touchY_ = 0;  // where the touch began
  int cssWidth_ = 0, cssHeight_ = 0;
  int fbWidth_ = 0, fbHeight_ = 0;
};

}  // namespace tf
