// The colours of the path: the first is the colour of every new run.
#pragma once

#include <vector>

#include "engine/Curves.h"
#include "engine/Math.h"

namespace tf::content {

inline std::vector<Color> TilePalette() {
  return {
      {0.98f, 0.80f, 0.36f, 1},  // sunflower
      {0.40f, 0.78f, 0.89f, 1},  // sky
      {0.96f, 0.52f, 0.55f, 1},  // coral
      {0.55f, 0.86f, 0.60f, 1},  // mint
      {0.72f, 0.60f, 0.94f, 1},  // lilac
      {0.99f, 0.64f, 0.38f, 1},  // apricot
  };
}

// The background themes, bottom (time 0) to top (time 1): day, dusk, night.
inline std::vector<Gradient> BackgroundThemes() {
  auto theme = [](Color bottom, Color middle, Color top) {
    return Gradient({{bottom, 0}, {middle, 0.55f}, {top, 1}}, {{1, 0}, {1, 1}});
  };
  return {
      theme({0.96f, 0.74f, 0.78f, 1}, {0.62f, 0.66f, 0.90f, 1}, {0.36f, 0.55f, 0.86f, 1}),  // day
      theme({1.00f, 0.72f, 0.45f, 1}, {0.86f, 0.45f, 0.55f, 1}, {0.38f, 0.26f, 0.55f, 1}),  // dusk
      theme({0.20f, 0.45f, 0.60f, 1}, {0.14f, 0.22f, 0.45f, 1}, {0.06f, 0.08f, 0.22f, 1}),  // night
  };
}

}  // namespace tf::content
