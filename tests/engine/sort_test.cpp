// The shared sort against std::sort: the same order, ties included, at the
// sizes where the standard sort changes method.
#include "engine/Sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace tf::test {
namespace {

struct Item {
  int key;
  int id;  // tells apart items of equal key
  bool operator==(const Item& o) const { return key == o.key && id == o.id; }
};

TEST(Sort, GivesTheStandardSortsOrderTiesIncluded) {
  std::mt19937 random(7);
  for (const int n : {0, 1, 2, 3, 5, 6, 7, 16, 17, 30, 31, 100, 1000}) {
    for (const int keys : {2, 1000}) {
      std::vector<Item> items;
      for (int i = 0; i < n; ++i) items.push_back({static_cast<int>(random() % keys), i});
      std::vector<Item> expected = items;
      const auto byKey = [](const Item& a, const Item& b) { return a.key < b.key; };
      std::sort(expected.begin(), expected.end(), byKey);
      SortBy(items, byKey);
      EXPECT_EQ(items, expected) << n << " items, " << keys << " keys";
    }
  }
}

TEST(Sort, MovesElementsThatOwnMemory) {
  std::vector<std::string> words{"pear", "fig", "apple", "kiwi", "date", "banana", "cherry"};
  Sort(words);
  EXPECT_EQ(words, (std::vector<std::string>{"apple", "banana", "cherry", "date", "fig", "kiwi", "pear"}));
}

}  // namespace
}  // namespace tf::test
