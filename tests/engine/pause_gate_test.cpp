// A window host's pause, press by press: whatever paused the game, it goes
// on only at a press once the host is back, and that press does nothing else.
#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/PauseGate.h"

namespace tf::test {
namespace {

// One thing that happens to the host, and what the game sees after it.
enum class Step { Away, Back, Escape, Press };
struct Expect {
  Step step;
  bool swallowed;  // for a press: kept from the game
  bool paused;
  int change;  // what the game is told: +1 pause, -1 resume, 0 nothing
};
struct Case {
  const char* name;
  std::vector<Expect> steps;
};

const Case kCases[] = {
    {"FocusLostAndBackWaitsForAPress",
     {{Step::Press, false, false, 0},
      {Step::Away, false, true, 1},
      {Step::Back, false, true, 0},  // no resume of its own: the veil stays
      {Step::Press, true, false, -1},
      {Step::Press, false, false, 0}}},
    {"APressWhileAwayEndsNothing",
     {{Step::Away, false, true, 1},
      {Step::Press, true, true, 0},
      {Step::Back, false, true, 0},
      {Step::Press, true, false, -1}}},
    {"EscapePausesUntilAPress",
     {{Step::Escape, false, true, 1}, {Step::Escape, false, true, 0}, {Step::Press, true, false, -1}}},
    {"AwayTwiceIsOnePause",
     {{Step::Away, false, true, 1},
      {Step::Away, false, true, 0},
      {Step::Back, false, true, 0},
      {Step::Press, true, false, -1},
      {Step::Away, false, true, 1}}},
};

class PauseGateCases : public ::testing::TestWithParam<Case> {};

TEST_P(PauseGateCases, EndsOnlyAtAPressOnceTheHostIsBack) {
  PauseGate gate;
  int i = 0;
  for (const Expect& e : GetParam().steps) {
    SCOPED_TRACE("step " + std::to_string(i++));
    bool swallowed = false;
    switch (e.step) {
      case Step::Away: gate.SetAway(true); break;
      case Step::Back: gate.SetAway(false); break;
      case Step::Escape: gate.Request(); break;
      case Step::Press: swallowed = gate.Swallows(); break;
    }
    EXPECT_EQ(swallowed, e.swallowed);
    EXPECT_EQ(gate.paused(), e.paused);
    EXPECT_EQ(gate.TakeChange(), e.change);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PauseGateCases, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

// A pause that ends before the game was told of it tells the game nothing.
TEST(PauseGate, APauseEndedWithinAFrameIsNoChange) {
  PauseGate gate;
  gate.SetAway(true);
  gate.SetAway(false);
  EXPECT_TRUE(gate.Swallows());
  EXPECT_EQ(gate.TakeChange(), 0);
}

// A measured frame's time: none while paused, at most a tenth of a second
// after a stall, as measured otherwise (a broken clock's NaN is a stall).
TEST(PauseGate, FrameTimeStopsWhilePausedAndIsClampedAfterAStall) {
  struct Frame {
    double measured;
    bool paused;
    double expected;
  };
  const Frame frames[] = {{1.0 / 60, false, 1.0 / 60}, {0.1, false, 0.1}, {0.25, false, 0.1},        {30.0, false, 0.1},
                          {1.0 / 60, true, 0},         {30.0, true, 0},   {std::nan(""), false, 0.1}};
  for (const Frame& f : frames) {
    SCOPED_TRACE(std::to_string(f.measured) + (f.paused ? " paused" : ""));
    PauseGate gate;
    if (f.paused) gate.Request();
    EXPECT_EQ(gate.FrameTime(f.measured), f.expected);
  }
}

}  // namespace
}  // namespace tf::test
