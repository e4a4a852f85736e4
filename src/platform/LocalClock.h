// The game's local clock: the local date and time, running on with game
// time from the moment it was set (or from the system's local time at
// start-up). Tests and the automation interface set it.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace tf {

using LocalTime = std::chrono::local_seconds;

class LocalClock {
 public:
  static LocalTime Now();
  static void Set(LocalTime t);
  static void UseSystemTime();
  // "YYYY-MM-DDTHH:MM:SS" with a real calendar date and time of day.
  static std::optional<LocalTime> Parse(const std::string& text);
  static std::string Format(LocalTime t);
};

}  // namespace tf
