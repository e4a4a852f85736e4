// The game's callable: empty state, copies and moves keeping the target (kept
// inside, trivially or not, and on the heap), targets with state, arguments
// and results passed through.
#include "engine/Function.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace tf::test {
namespace {

// Counts the live copies of a capture, so that a lost or doubled destruction shows.
struct Counted {
  static inline int live = 0;
  int value;
  explicit Counted(int v) : value(v) { ++live; }
  Counted(const Counted& o) noexcept : value(o.value) { ++live; }
  Counted(Counted&& o) noexcept : value(o.value) { ++live; }
  Counted& operator=(const Counted&) = delete;
  ~Counted() { --live; }
};

TEST(Function, EmptyUntilGivenATargetAndAfterItIsMovedOrReset) {
  Function<int()> none;
  EXPECT_FALSE(none);
  EXPECT_FALSE(Function<void()>(nullptr));
  int (*noPointer)() = nullptr;
  EXPECT_FALSE(Function<int()>(noPointer));

  Function<int()> f = [] { return 3; };
  ASSERT_TRUE(f);
  Function<int()> g = std::move(f);
  EXPECT_FALSE(f);  // NOLINT(bugprone-use-after-move): a moved-from callable is empty
  EXPECT_EQ(g(), 3);
  g = nullptr;
  EXPECT_FALSE(g);
  EXPECT_DEATH_IF_SUPPORTED(none(), "");
}

// One check of copies and moves for a target of each kind of storage.
template <class Make>
void ExpectCopiesAndMovesKeepTheTarget(Make make, int expected) {
  const int liveBefore = Counted::live;
  {
    Function<int(int)> f = make();
    Function<int(int)> copy = f;
    EXPECT_EQ(f(1), expected + 1);
    EXPECT_EQ(copy(1), expected + 1);
    Function<int(int)> moved = std::move(copy);
    EXPECT_EQ(moved(2), expected + 2);
    Function<int(int)> assigned = [](int) { return -1; };
    assigned = f;
    EXPECT_EQ(assigned(3), expected + 3);
    assigned = std::move(moved);
    EXPECT_EQ(assigned(4), expected + 4);
    // Moved as a vector grows.
    std::vector<Function<int(int)>> many;
    for (int i = 0; i < 20; ++i) many.push_back(f);
    for (const auto& each : many) EXPECT_EQ(each(5), expected + 5);
  }
  EXPECT_EQ(Counted::live, liveBefore);
}

TEST(Function, CopiesAndMovesKeepTheTargetWhereverItIsStored) {
  int base = 10;
  const int* at = &base;
  // Pointers only: its bytes are copied as they are.
  ExpectCopiesAndMovesKeepTheTarget([at] { return [at](int x) { return *at + x; }; }, 10);
  // Small but with a destructor: kept inside, copied and moved by its own constructors.
  ExpectCopiesAndMovesKeepTheTarget([] { return [c = Counted(20)](int x) { return c.value + x; }; }, 20);
  auto shared = std::make_shared<int>(30);
  ExpectCopiesAndMovesKeepTheTarget([shared] { return [shared](int x) { return *shared + x; }; }, 30);
  EXPECT_EQ(shared.use_count(), 1);
  // Larger than the room inside: on the heap.
  ExpectCopiesAndMovesKeepTheTarget(
      [] {
        std::array<int, 32> table{};
        table[31] = 40;
        return [table, c = Counted(0), name = std::string(64, 'x')](int x) { return table[31] + c.value + x; };
      },
      40);
}

TEST(Function, ATargetKeepsItsStateAndEachCopyHasItsOwn) {
  Function<int()> counter = [n = 0]() mutable { return ++n; };
  EXPECT_EQ(counter(), 1);
  EXPECT_EQ(counter(), 2);
  Function<int()> copy = counter;
  EXPECT_EQ(copy(), 3);
  EXPECT_EQ(copy(), 4);
  EXPECT_EQ(counter(), 3);

  // A large one, through a const reference as the game's builders are handed.
  std::array<int, 32> seen{};
  const Function<void(int)> record = [&seen, padding = std::array<char, 64>{}](int i) mutable {
    padding[0] = static_cast<char>(i);
    seen.at(static_cast<size_t>(i)) += 1;
  };
  for (int i = 0; i < 32; ++i) record(i);
  EXPECT_EQ(seen[0], 1);
  EXPECT_EQ(seen[31], 1);
}

TEST(Function, ArgumentsAndResultsPassThroughWithoutCopies) {
  std::vector<int> list{1, 2, 3};
  Function<const std::vector<int>&()> read = [&list]() -> const std::vector<int>& { return list; };
  EXPECT_EQ(&read(), &list);

  Function<void(std::string&, const std::string&)> append = [](std::string& to, const std::string& s) { to += s; };
  std::string text = "a";
  append(text, "b");
  EXPECT_EQ(text, "ab");

  Function<int(std::unique_ptr<int>)> take = [](std::unique_ptr<int> p) { return *p; };
  EXPECT_EQ(take(std::make_unique<int>(7)), 7);

  // A plain function, and a result converted to the callable's own type.
  Function<double(int)> half = +[](int x) { return x / 2; };
  EXPECT_EQ(half(5), 2.0);
}

}  // namespace
}  // namespace tf::test
