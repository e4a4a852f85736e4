#include "engine/Sort.h"

#include <algorithm>

namespace tf::sort_detail {

std::uint32_t* SortedPositions(std::size_t n, LessAt at, const void* less, const void* items) {
  // Made at the first sort (the game's start) with room for far more than a
  // frame's lists, so that a run under way never grows it.
  static std::vector<std::uint32_t> positions;
  if (positions.capacity() < n || positions.capacity() == 0) positions.reserve(std::max<std::size_t>(2 * n, 4096));
  positions.resize(n);
  for (std::size_t i = 0; i < n; ++i) positions[i] = static_cast<std::uint32_t>(i);
  std::sort(positions.begin(), positions.end(),
            [at, less, items](std::uint32_t a, std::uint32_t b) { return at(less, items, a, b); });
  return positions.data();
}

}  // namespace tf::sort_detail
