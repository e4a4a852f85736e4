/*
 * Turns a local day into the text kept in storage and reads it back, in one form with the year and
 * a short one without. Both readers give nothing for a text with the wrong layout or a date the
 * calendar lacks. The short form loses the year, so its reader searches for it backwards from a
 * given day.
 */
#include "progress/DayMonth.h"

#include "engine/Decimal.h"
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
  const std::optional<int> y = decimal::Field(text, 0, 4), m = decimal::Field(text, 5, 2),
                           d = decimal::Field(text, 8, 2);
  if (!y || !m || !d) return std::nullopt;
  using namespace std::chrono;
  const year_month_day ymd{year{*y}, month{static_cast<unsigned>(*m)}, day{static_cast<unsigned>(*d)}};
  // Tested before the conversion, which would carry 2023-02-30 over into 2 March instead of
  // refusing it.
  if (!ymd.ok()) return std::nullopt;
  return local_days{ymd};
}

std::optional<LocalDay> ParseDayMonth(const std::string& text, LocalDay today) {
  const std::optional<int> dd = decimal::Field(text, 0, 2), mm = decimal::Field(text, 2, 2);
  if (text.size() != 4 || !dd || !mm) return std::nullopt;
  using namespace std::chrono;
  const auto d = static_cast<unsigned>(*dd);
  const auto m = static_cast<unsigned>(*mm);
  // 29 February is in one year of every four, eight across a century
  // that is not a leap year.
  const year thisYear = year_month_day{today}.year();
  // With today at 1 March 2023, 0503 fits on the second pass, as 5 March 2022, and 2902 on the
  // fourth, in 2020. In January 2104, 2902 takes all eight steps back, to 2096.
  for (int back = 0; back <= 8; ++back) {
    const year_month_day candidate{thisYear - years{back}, month{m}, day{d}};
    if (candidate.ok() && local_days{candidate} <= today) return local_days{candidate};
  }
  return std::nullopt;  // not a day of any year: 31 April, 00 May, 32 ...
}

}  // namespace tf
