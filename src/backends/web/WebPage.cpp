/*
 * Joins the C++ host to the browser page by calls in both directions. Calls out run inline
 * JavaScript that first tests for the page's optional hooks, so a page without them is left alone.
 * Calls in come from DOM listeners, which reach exported C functions through Module, and these
 * forward to the function pointer registered for that event. Strings cross as UTF-8 in the
 * module's memory.
 */
#include "backends/web/WebPage.h"

#include <emscripten.h>

#include <cstdlib>
#include <vector>

namespace tf::web {

namespace {

// Null until registered, and an event with no handler does nothing. Each holds one handler: a
// later registration replaces it.
void (*pageLeft)() = nullptr;
void (*pageAway)() = nullptr;
void (*firstGesture)() = nullptr;

// clang-format off
EM_JS(char*, PageDeviceLocale, (), {
  var text = window['tilefallDeviceLocale'] || "";
  var n = lengthBytesUTF8(text) + 1;
  var p = _malloc(n);
  stringToUTF8(text, p, n);
  return p;
});
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void tilefall_pagehide() {
  if (pageLeft) pageLeft();
}

extern "C" EMSCRIPTEN_KEEPALIVE void tilefall_pageaway() {
  if (pageAway) pageAway();
}

extern "C" EMSCRIPTEN_KEEPALIVE void tilefall_first_gesture() {
  if (firstGesture) firstGesture();
  firstGesture = nullptr;
}

void RunMainLoop(void (*frame)()) {
  // Rate 0 means the browser's animation frame. With false the call returns and the caller's stack
  // unwinds, so whatever `frame` uses must outlive the caller.
  emscripten_set_main_loop(frame, 0, false);
}

void RunLater(void (*task)()) {
  // The timer callback takes only a void*, so the task's own pointer travels as that argument.
  emscripten_async_call([](void* t) { reinterpret_cast<void (*)()>(t)(); }, reinterpret_cast<void*>(task), 0);
}

double NowMs() {
  return emscripten_get_now();
}

void CancelMainLoop() {
  emscripten_cancel_main_loop();
}

void ShowNotice(const char* key, const std::string& argument) {
  // clang-format off
  EM_ASM({ if (window['tilefallNotice']) window['tilefallNotice'](UTF8ToString($0), UTF8ToString($1)); }, key, argument.c_str());
  // clang-format on
}

void EndPageLoading() {
  // clang-format off
  EM_ASM({ if (window['tilefallLoaded']) window['tilefallLoaded'](); });
  // clang-format on
}

void SetPageLanguage(const char* code) {
  // clang-format off
  EM_ASM({ if (window['tilefallLanguage']) window['tilefallLanguage'](UTF8ToString($0)); }, code);
  // clang-format on
}

std::vector<unsigned char> PageFont() {
  // clang-format off
  const int size = EM_ASM_INT({ return Module['tilefallFont'] ? Module['tilefallFont'].length : 0; });
  // clang-format on
  std::vector<unsigned char> font(static_cast<size_t>(size));
  // An empty vector's data() may be null, so nothing is copied. Otherwise the page's reference is
  // dropped after the copy, and a second call returns empty.
  if (size <= 0) return font;
  // clang-format off
  EM_ASM({
    HEAPU8.set(Module['tilefallFont'], $0);
    Module['tilefallFont'] = null;
  }, font.data());
  // clang-format on
  return font;
}

std::string DeviceLocale() {
  char* raw = PageDeviceLocale();
  // Copies the text before the buffer, allocated on the JavaScript side with _malloc, is freed.
  std::string locale(raw);
  std::free(raw);
  return locale;
}

bool CoarsePointer() {
  // clang-format off
  return EM_ASM_INT({ return (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) ? 1 : 0; }) != 0;
  // clang-format on
}

void OnPageHide(void (*left)()) {
  pageLeft = left;
  // clang-format off
  EM_ASM({ window.addEventListener('pagehide', function() { Module['_tilefall_pagehide'](); }); });
  // clang-format on
}

void OnFirstGesture(void (*gesture)()) {
  firstGesture = gesture;
  // The events that let a page start its sound (touchstart does not; its touchend does).
  // clang-format off
  EM_ASM({
    var kinds = "mousedown touchend keydown click".split(" ");
    var once = function() {
      // One tap can raise both touchend and click: all four listeners go before the call. Removal
      // must pass the same capture flag, true, as adding did.
      kinds.forEach(function(k) { window.removeEventListener(k, once, true); });
      Module['_tilefall_first_gesture']();
    };
    kinds.forEach(function(k) { window.addEventListener(k, once, true); });
  });
  // clang-format on
}

void OnPageAway(void (*hidden)()) {
  // Leaving can raise several of these events, so `hidden` must bear repeated calls.
  pageAway = hidden;
  // clang-format off
  EM_ASM({
    var away = function() { Module['_tilefall_pageaway'](); };
    document.addEventListener('visibilitychange', function() { if (document.visibilityState === 'hidden') away(); });
    window.addEventListener('pagehide', away);
    document.addEventListener('freeze', away);
  });
  // clang-format on
}

void WebUrlOpener::Open(const std::string& url) {
  // clang-format off
  EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
  // clang-format on
}

}  // namespace tf::web
