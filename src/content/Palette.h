// The colours of the path: the first is the colour of every new run.
#pragma once

#include <vector>

#include "platform/Math.h"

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

}  // namespace tf::content
