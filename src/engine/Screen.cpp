/*
 * Holds the screen's size, density and safe area as process-wide values, with defaults that serve
 * until a setter is called.
 */
#include "engine/Screen.h"

namespace tf {

namespace {
int screenWidth = 540;
int screenHeight = 960;
bool safeAreaSet = false;
Rect safe{0, 0, 540, 960};
float screenDpi = 96;
}  // namespace

int Screen::width() {
  return screenWidth;
}
int Screen::height() {
  return screenHeight;
}
Rect Screen::safeArea() {
  // Worked out on each call, so without a set area a resize to 1080 by 1920 gives {0, 0, 1080,
  // 1920} at once.
  return safeAreaSet ? safe : Rect{0, 0, static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
}
float Screen::dpi() {
  return screenDpi;
}
void Screen::SetSize(int w, int h) {
  screenWidth = w;
  screenHeight = h;
}
void Screen::SetSafeArea(const Rect& area) {
  safe = area;
  safeAreaSet = true;
}
void Screen::UseWholeScreenAsSafeArea() {
  safeAreaSet = false;
}
void Screen::SetDpi(float d) {
  screenDpi = d;
}

}  // namespace tf
