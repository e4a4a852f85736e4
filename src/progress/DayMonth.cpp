#include "progress/DayMonth.h"

#include "engine/TextOut.h"

namespace tf {

std::string FormatDayMonth(LocalDay day) {
  const std::chrono::year_month_day ymd{day};
  return ZeroPadded(static_cast<unsigned>(ymd.day()), 2) + ZeroPadded(static_cast<unsigned>(ymd.month()), 2);
}

std::string FormatFullDate(LocalDay day) {
  const std::chrono::year_month_day ymd{day};
  return ZeroPadded(static_cast<int>(ymd.year()), 4) + "-" + ZeroPadded(static_cast<unsigned>(ymd.month()), 2) + "-" +
         ZeroPadded(static_cast<unsigned>(ymd.day()), 2);
}

std::optional<LocalDay> ParseFullDate(const std::string& text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int parts[3] = {0, 0, 0};
  const size_t starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
  for (int p = 0; p < 3; ++p) {
    for (size_t i = starts[p]; i < starts[p] + lengths[p]; ++i) {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      parts[p] = parts[p] * 10 + (text[i] - '0');
    }
  }
  using namespace std::chrono;
  const year_month_day ymd{year{parts[0]}, month{static_cast<unsigned>(parts[1])},
                           day{static_cast<unsigned>(parts[2])}};
  if (!ymd.ok()) return std::nullopt;
  return local_days{ymd};
}

std::optional<LocalDay> ParseDayMonth(const std::string& text, LocalDay today) {
  if (text.size() != 4) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  using namespace std::chrono;
  const unsigned d = static_cast<unsigned>((text[0] - '0') * 10 + (text[1] - '0'));
  const unsigned m = static_cast<unsigned>((text[2] - '0') * 10 + (text[3] - '0'));
  // 29 February is in one year of every four, eight across a century
  // that is not a leap year.
  const year thisYear = year_month_day{today}.year();
  for (int back = 0; back <= 8; ++back) {
    const year_month_day candidate{thisYear - years{back}, month{m}, day{d}};
    if (candidate.ok() && local_days{candidate} <= today) return local_days{candidate};
  }
  return std::nullopt;  // not a day of any year: 31 April, 00 May, 32 ...
}

}  // namespace tf
