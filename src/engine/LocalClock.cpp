/*
 * Tells the local time from one of two sources: the device's clock, or a fixed base that advances
 * with the engine's game time. The choice and the base are file-level state shared by all callers,
 * so setting the time changes what later reads return until the device's clock is chosen again.
 * Text is read and written in one fixed 19-character form, and day counts come from the C
 * library's zone rules, not from the calendar alone.
 */
#include "engine/LocalClock.h"

#include <cmath>
#include <ctime>

#include "engine/Decimal.h"
#include "engine/Engine.h"
#include "engine/TextOut.h"

namespace tf {

namespace {
// While this is false, base and gameTimeAtSet are not read.
bool clockSet = false;
LocalTime base{};
double gameTimeAtSet = 0;
LocalClock::DeviceClock deviceClock;

// Reads 0 while no engine is current, so the clock can be set and read before one exists.
double GameTime() {
  return Engine::HasCurrent() ? Engine::Current().Time().time : 0.0;
}

LocalTime SystemLocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  using namespace std::chrono;
  // std::tm counts years from 1900 and months from 0: 5 March 2024 arrives as 124, 2, 5.
  const local_days today = local_days{year{tm.tm_year + 1900} / month{static_cast<unsigned>(tm.tm_mon + 1)} /
                                      day{static_cast<unsigned>(tm.tm_mday)}};
  return today + hours{tm.tm_hour} + minutes{tm.tm_min} + seconds{tm.tm_sec};
}
// Noon of a local date in the device's zone (noon is never skipped by a
// change of the clocks); -1 when the system cannot tell.
std::time_t NoonOf(std::chrono::local_days day) {
  const std::chrono::year_month_day ymd{day};
  std::tm tm{};
  tm.tm_year = static_cast<int>(ymd.year()) - 1900;
  tm.tm_mon = static_cast<int>(static_cast<unsigned>(ymd.month())) - 1;
  tm.tm_mday = static_cast<int>(static_cast<unsigned>(ymd.day()));
  tm.tm_hour = 12;
  // -1 leaves it to mktime to find out whether daylight saving holds on that date.
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}
}  // namespace

LocalTime LocalClock::Now() {
  if (!clockSet) return DeviceNow();
  // The cast drops the fraction: set at game time 10.5 and read at 13.2, the clock shows base plus
  // 2 seconds.
  return base + std::chrono::seconds(static_cast<long long>(GameTime() - gameTimeAtSet));
}

void LocalClock::Set(LocalTime t) {
  base = t;
  gameTimeAtSet = GameTime();
  clockSet = true;
}

void LocalClock::UseSystemTime() {
  clockSet = false;
}

void LocalClock::UseDeviceClock(DeviceClock clock) {
  deviceClock = std::move(clock);
}

LocalTime LocalClock::DeviceNow() {
  return deviceClock ? deviceClock() : SystemLocalNow();
}

std::optional<LocalTime> LocalClock::Parse(const std::string& text) {
  // YYYY-MM-DDTHH:MM:SS, every field its digits (as Format writes them).
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':') {
    return std::nullopt;
  }
  int fields[6] = {};
  const size_t starts[6] = {0, 5, 8, 11, 14, 17};
  for (int f = 0; f < 6; ++f) {
    const std::optional<int> v = decimal::Field(text, starts[f], f == 0 ? 4 : 2);
    if (!v) return std::nullopt;
    fields[f] = *v;
  }
  const int y = fields[0], mo = fields[1], d = fields[2], h = fields[3], mi = fields[4], s = fields[5];
  using namespace std::chrono;
  const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  // ok() turns away dates the calendar lacks, such as 2023-02-29.
  if (!ymd.ok() || h > 23 || mi > 59 || s > 59 || h < 0 || mi < 0 || s < 0) return std::nullopt;
  return local_days{ymd} + hours{h} + minutes{mi} + seconds{s};
}

std::string LocalClock::Format(LocalTime t) {
  using namespace std::chrono;
  // floor, not a truncating cast, keeps the time of day from going negative before 1970.
  const local_days day = floor<days>(t);
  const year_month_day ymd{day};
  const hh_mm_ss<seconds> hms{t - day};
  return ZeroPadded(static_cast<int>(ymd.year()), 4) + "-" + ZeroPadded(static_cast<unsigned>(ymd.month()), 2) + "-" +
         ZeroPadded(static_cast<unsigned>(ymd.day()), 2) + "T" + ZeroPadded(hms.hours().count(), 2) + ":" +
         ZeroPadded(hms.minutes().count(), 2) + ":" + ZeroPadded(hms.seconds().count(), 2);
}

}  // namespace tf

namespace tf {

int LocalClock::DaysLived(std::chrono::local_days from, std::chrono::local_days to) {
  const auto calendar = static_cast<int>((to - from).count());
  // From noon to noon across a spring change is 23 hours: 82800 / 86400 is about 0.96, which
  // rounds to 1.
  const std::time_t a = NoonOf(from);
  const std::time_t b = NoonOf(to);
  if (a == -1 || b == -1) return calendar;
  // A day of the clocks changing is 23 or 25 hours long: rounding keeps it one.
  return static_cast<int>(std::lround(std::difftime(b, a) / 86400.0));
}

}  // namespace tf
