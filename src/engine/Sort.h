// Sorting a vector through one shared instance of the standard sort: the
// standard sort puts a few kilobytes of code into the game for each
// comparison it is given, this costs one small comparison function per
// call site. The sort runs over the elements' positions and then moves the
// elements into place once, so the comparisons made are those std::sort
// makes on the elements themselves: the same order, ties included, for
// trivially copyable elements (for others the order of elements that compare
// equal may differ). The list of positions is made once, at the first sort,
// with room for thousands, and kept: sorting allocates nothing after that.
// Not for use from more than one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace tf {

namespace sort_detail {
using LessAt = bool (*)(const void* less, const void* items, std::uint32_t a, std::uint32_t b);
// The positions 0..n-1 sorted by `at`, in a list kept for the next sort.
std::uint32_t* SortedPositions(std::size_t n, LessAt at, const void* less, const void* items);
}  // namespace sort_detail

template <class T, class Less>
void SortBy(std::vector<T>& items, const Less& less) {
  if (items.size() < 2) return;
  const sort_detail::LessAt at = [](const void* l, const void* p, std::uint32_t a, std::uint32_t b) {
    const T* all = static_cast<const T*>(p);
    return (*static_cast<const Less*>(l))(all[a], all[b]);
  };
  std::uint32_t* from = sort_detail::SortedPositions(items.size(), at, &less, items.data());
  // Position i takes the element at from[i]: each cycle of the permutation
  // through one spare element, the positions done marked as their own.
  for (std::uint32_t i = 0; i < items.size(); ++i) {
    if (from[i] == i) continue;
    T spare = std::move(items[i]);
    std::uint32_t j = i;
    for (std::uint32_t k = from[j]; k != i; k = from[j]) {
      items[j] = std::move(items[k]);
      from[j] = j;
      j = k;
    }
    items[j] = std::move(spare);
    from[j] = j;
  }
}

// Ascending by operator<.
template <class T>
void Sort(std::vector<T>& items) {
  SortBy(items, [](const T& a, const T& b) { return a < b; });
}

}  // namespace tf
