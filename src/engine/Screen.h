// The screen in pixels and the device's safe area (the part not covered by
// notches and system bars). Set by the backend.
#pragma once

#include "engine/Math.h"

namespace tf {

class Screen {
 public:
  static int width();
  static int height();
  static Rect safeArea();
  static float dpi();
  static void SetSize(int width, int height);  // the safe area follows unless set
  static void SetSafeArea(const Rect& area);
  static void UseWholeScreenAsSafeArea();  // follows the size again
  static void SetDpi(float dpi);
};

}  // namespace tf
