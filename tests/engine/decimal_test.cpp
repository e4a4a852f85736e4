// The game's own decimal writing and reading against the C library's
// printf("%.*g") and strtod: the same text and the same doubles, bit for
// bit, for awkward values and for many random ones.
#include "engine/Decimal.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace tf {
namespace {

// The expected text, from the C library itself. With at most 17 significant digits the longest
// result is a sign, 17 digits, a point and an exponent such as e-308, about 24 characters, so 64
// leave room to spare.
std::string Printf(double v, int significant) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*g", significant, v);
  return text;
}

// Copies the bit pattern instead of converting the number: 0x3FF0000000000000 becomes 1.0, where a
// cast would give about 4.6e18.
double FromBits(std::uint64_t bits) {
  double v = 0;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

TEST(Decimal, WritesWhatPrintfWrites) {
  // Ties at the last digit kept (exact in binary), carries into a new digit,
  // both ends of the doubles, the switch between the two notations.
  const double awkward[] = {0.0,       -0.0,    0.5,     1.5,         2.5,      123456.5,  1234565.0, 999999.5,
                            9999995.0, 0.125,   0.0001,  0.00001,     1e-5,     99999.95,  1e21,      1e22,
                            5e-324,    DBL_MIN, DBL_MAX, -DBL_MAX,    1 / 3.0,  0.1,       0.3,       100000.0,
                            999999.0,  1e6,     9.5,     0.000123456, HUGE_VAL, -HUGE_VAL, NAN};
  for (const double v : awkward) {
    // Each count of digits moves the place where rounding happens, so one value meets several
    // cases: 999999.5 is a tie at six digits and carries into 1e+06, while seven digits write it
    // out in full.
    for (int significant = 1; significant <= 17; ++significant) {
      // Comparing text also tells -0 from 0 and lets NaN match, which == on doubles would not.
      EXPECT_EQ(decimal::General(v, significant), Printf(v, significant)) << significant << " digits";
    }
  }
  // A fixed seed gives the same values on every run, so a failure can be repeated.
  std::mt19937_64 random(7);
  for (int i = 0; i < 4000; ++i) {
    // Any finite double, then floats of a game's sizes, then short decimals.
    double v = FromBits(random());
    // Random bits with every exponent bit set are an infinity or a NaN; the table above has those
    // already.
    if (!std::isfinite(v)) continue;
    const auto f = static_cast<double>(
        static_cast<float>(std::ldexp(static_cast<double>(random() % 100000), -static_cast<int>(random() % 30))));
    // Eighths are exact in binary, so real ties turn up often: 8001 / 8 is 1000.125, halfway
    // between 1000.12 and 1000.13 at six digits.
    const double d = static_cast<double>(random() % 2000000) / 8.0;
    for (const double x : {v, f, d}) {
      for (const int significant : {1, 3, 6, 7, 15, 17}) {
        ASSERT_EQ(decimal::General(x, significant), Printf(x, significant)) << significant << " digits";
      }
    }
  }
}

// Holds one text against strtod: first how many characters were used, then the value's bits, then
// the range flag. A failed ASSERT leaves only this function, so the callers' loops go on to their
// next text.
void ExpectReadAsStrtod(const std::string& text) {
  // strtod sets errno on a range error but does not clear it on success, so an earlier ERANGE
  // would otherwise count against this text.
  errno = 0;
  char* end = nullptr;
  const double want = std::strtod(text.c_str(), &end);
  const bool range = errno != ERANGE;
  const decimal::Reading got = decimal::Read(text);
  // The count includes leading blanks and leaves out an exponent without digits: 5 for "  \t42", 1
  // for "1e+".
  ASSERT_EQ(got.used, static_cast<size_t>(end - text.c_str())) << '"' << text << '"';
  if (got.used == 0) return;
  std::uint64_t a = 0, b = 0;
  // Compared as bits because == takes -0 and 0 for equal.
  std::memcpy(&a, &want, sizeof a);
  std::memcpy(&b, &got.value, sizeof b);
  ASSERT_EQ(a, b) << '"' << text << "\": " << decimal::General(want, 17) << " against "
                  << decimal::General(got.value, 17);
  // The C libraries differ on exact results among the smallest doubles; both
  // say so for an overflow and for a value read as zero.
  if (std::isinf(want) || want == 0) {
    ASSERT_EQ(got.inRange, range) << '"' << text << '"';
  }
}

TEST(Decimal, ReadsWhatStrtodReads) {
  // Many entries sit on or beside a rounding boundary. 9007199254740993 is 2^53 + 1, halfway
  // between two doubles, and goes to the even one, ...992; the same number with a 1 far behind the
  // point must go up to ...994, so no digit may be dropped unseen.
  const char* const awkward[] = {"0",
                                 "-0",
                                 "+0.0",
                                 "1",
                                 "  \t42",
                                 "-17.25",
                                 ".5",
                                 "5.",
                                 "-.5e-3",
                                 "1e",
                                 "1e+",
                                 "1e-x",
                                 "e5",
                                 ".",
                                 "-",
                                 "+",
                                 "",
                                 "x1",
                                 "12abc",
                                 "1.5.5",
                                 "0001.2500e0002",
                                 "9007199254740993",
                                 "9007199254740992.5",
                                 "9007199254740993.0000000000000000000000001",
                                 "2.2250738585072011e-308",
                                 "2.2250738585072014e-308",
                                 "4.9406564584124654e-324",
                                 "2.4703282292062327e-324",
                                 "2.4703282292062328e-324",
                                 "1e-400",
                                 "1e-320",
                                 "1.7976931348623157e308",
                                 "1.7976931348623158e308",
                                 "1.7976931348623159e308",
                                 "1e309",
                                 "1e99999999999999",
                                 "1e-99999999999999",
                                 "0.1000000000000000055511151231257827021181583404541015625",
                                 "0.1000000000000000055511151231257827021181583404541015624",
                                 "0.1000000000000000055511151231257827021181583404541015626",
                                 "123456789012345678901234567890e-30",
                                 "0.000000000000000000000000000000000000000000000000000000000000001e63",
                                 "1.00000000000000011102230246251565404236316680908203125",
                                 "1.00000000000000011102230246251565404236316680908203124",
                                 "1.00000000000000011102230246251565404236316680908203126",
                                 "3.14159265358979323846264338327950288"};
  for (const char* text : awkward) ExpectReadAsStrtod(text);
  // Where it reads less than strtod: decimal only.
  EXPECT_EQ(decimal::Read("0x10").used, 1u);
  EXPECT_EQ(decimal::Read("inf").used, 0u);
  // The sign is not counted by itself: without a number after it, nothing is used.
  EXPECT_EQ(decimal::Read("-nan").used, 0u);
  std::mt19937_64 random(11);
  const char digits[] = "0123456789";
  for (int i = 0; i < 6000; ++i) {
    std::string text = random() % 4 == 0 ? "-" : "";
    // Up to 17 digits mostly, and up to 40 at times, more than a double can hold, so that the
    // surplus digits have to be rounded correctly.
    const auto length = 1 + random() % (random() % 3 == 0 ? 40 : 17);
    // May equal length, which the loop below never reaches: the text then has no point. At 0 it
    // starts with one, as in ".25".
    const auto point = random() % (length + 1);
    for (size_t k = 0; k < length; ++k) {
      if (k == point) text += '.';
      text += digits[random() % 10];
    }
    if (random() % 2 == 0) {
      text += 'e';
      // From -350 to 349, past both ends of the doubles, so that overflows and values read as zero
      // come up too.
      text += std::to_string(static_cast<int>(random() % 700) - 350);
    }
    ExpectReadAsStrtod(text);
    // And what the writer wrote: read back to the same double at 17 digits.
    const double v = FromBits(random());
    if (std::isfinite(v)) {
      // 17 significant digits are enough to tell any two doubles apart, so the value must come
      // back exactly, not just nearly.
      ASSERT_EQ(decimal::Read(decimal::General(v, 17)).value, v);
    }
  }
}

}  // namespace
}  // namespace tf
