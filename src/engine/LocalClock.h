// The game's local clock. It follows the device's clock, read afresh at
// every read, so the calendar is right after the game has waited in the
// background, its game time stopped. Once set (tests, the command line's
// --date, the script's date) it is the time it was set to, running on with
// game time. Where the device's clock is read can be replaced (tests).
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "engine/Function.h"

namespace tf {

using LocalTime = std::chrono::local_seconds;

class LocalClock {
 public:
  using DeviceClock = Function<LocalTime()>;

  static LocalTime Now();
  // From now on `t` running on with game time.
  static void Set(LocalTime t);
  // From now on the device's clock at every read.
  static void UseSystemTime();
  // The device's clock: the system's local time, or `clock` (empty: the
  // system's again).
  static void UseDeviceClock(DeviceClock clock);
  static LocalTime DeviceNow();
  // "YYYY-MM-DDTHH:MM:SS" with a real calendar date and time of day.
  static std::optional<LocalTime> Parse(const std::string& text);
  static std::string Format(LocalTime t);
  // Whole days the device's time zone lived from one local date to another:
  // the calendar's count, except where the zone left out or repeated a day
  // (Samoa left out 30 December 2011: from the 29th to the 31st is one day).
  static int DaysLived(std::chrono::local_days from, std::chrono::local_days to);
};

}  // namespace tf
