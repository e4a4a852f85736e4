// Calendar dates stored without a year as "ddMM": the two-digit day, then
// the two-digit month (5 March is 0503). All arithmetic is on the civil
// calendar of local dates, so a change of daylight saving time never adds
// or drops a day.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace tf {

using LocalDay = std::chrono::local_days;

std::string FormatDayMonth(LocalDay day);

// The most recent day with that day and month that is not after `today`:
// this year's, or an earlier year's when this year's lies ahead (a streak
// over the turn of the year) or does not exist (29 February). Nothing for a
// text that is not exactly four digits naming a real day of a month.
std::optional<LocalDay> ParseDayMonth(const std::string& text, LocalDay today);

// The full local date, "YYYY-MM-DD", stored beside a "ddMM" day so that the
// year is known.
std::string FormatFullDate(LocalDay day);
// Nothing for a text that is not exactly that layout naming a real date.
std::optional<LocalDay> ParseFullDate(const std::string& text);

// Whole calendar days from `from` to `to` (negative when `to` is earlier).
inline int DaysBetween(LocalDay from, LocalDay to) {
  return static_cast<int>((to - from).count());
}

}  // namespace tf
