// The local clock: the device's clock at every read, or a set time running
// on with game time.
#include <gtest/gtest.h>

#include "engine/LocalClock.h"
#include "support/EngineTest.h"

namespace tf::test {
namespace {

class Clock : public EngineTest {
 protected:
  Clock() {
    LocalClock::UseDeviceClock([this] { return device; });
    LocalClock::UseSystemTime();
  }
  ~Clock() override {
    LocalClock::UseDeviceClock({});
    LocalClock::UseSystemTime();
  }
  std::string Now() { return LocalClock::Format(LocalClock::Now()); }
  LocalTime device = *LocalClock::Parse("2026-06-10T23:00:00");
};

TEST_F(Clock, FollowsTheDeviceWhileGameTimeStandsStillAndRunsOnWithGameTimeOnceSet) {
  EXPECT_EQ(Now(), "2026-06-10T23:00:00");
  // A night in the background: the device's clock moves, game time does not.
  device += std::chrono::hours(9);
  EXPECT_EQ(Now(), "2026-06-11T08:00:00");
  Frames(120);
  EXPECT_EQ(Now(), "2026-06-11T08:00:00");  // game time is not the device's

  LocalClock::Set(*LocalClock::Parse("2027-01-01T12:00:00"));
  device += std::chrono::hours(5);
  Frames(186);                              // 3.1 s
  EXPECT_EQ(Now(), "2027-01-01T12:00:03");  // a set clock runs on with game time only

  LocalClock::UseSystemTime();
  EXPECT_EQ(Now(), "2026-06-11T13:00:00");
}

}  // namespace
}  // namespace tf::test
