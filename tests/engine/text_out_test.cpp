// The game's own text writer against what the standard streams print for
// the same values: the reports and messages must read as they always have.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>

#include "engine/TextOut.h"

namespace tf {
namespace {

// Many values sit where the printed form changes. At six digits 0.0001 prints plainly but 1e-5
// takes an exponent, and 999999.5 rounds up to 1e+06. At 17 digits 1e16 is still written out while
// 1e21 is not. Negative zero keeps its sign, and 5e-324 is the smallest positive double.
const double kAwkwardNumbers[] = {0.0,
                                  -0.0,
                                  1.0,
                                  -1.0,
                                  0.1,
                                  0.3,
                                  1.0 / 3.0,
                                  2.0 / 3.0,
                                  1.0000000000000013,
                                  0.30000000000000004,
                                  123456.5,
                                  999999.5,
                                  1234567.0,
                                  1e-5,
                                  0.0001,
                                  1e15,
                                  1e16,
                                  1e21,
                                  10000000.0,
                                  9.999995,
                                  5e-324,
                                  2.2250738585072014e-308,
                                  std::numeric_limits<double>::max(),
                                  -std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(),
                                  static_cast<double>(1.0f / 60.0f),
                                  1.0 / 60.0};

// Six digits is the streams' default precision, 15 is what a double holds for any decimal number,
// and 17 is enough to tell any two doubles apart.
TEST(TextOut, NumbersReadAsTheStandardStreamsPrintThem) {
  for (const double v : kAwkwardNumbers) {
    for (const int digits : {6, 15, 17}) {
      std::ostringstream expected;
      expected.precision(digits);
      expected << v;
      EXPECT_EQ(NumberText(v, digits), expected.str()) << "at " << digits << " digits";
      // The << operator takes no precision, so it can only be compared with a stream at its
      // default of six digits.
      if (digits == 6) {
        StringOut out;
        out << v << ' ' << static_cast<float>(v);
        std::ostringstream both;
        both << v << ' ' << static_cast<float>(v);
        EXPECT_EQ(out.str(), both.str());
      }
    }
  }
}

// The lowest signed values matter because their magnitude doesn't fit the same type, so a writer
// that simply negates them would overflow. Both chains must stay the same, item for item, or the
// comparison means nothing.
TEST(TextOut, IntegersOfEveryWidthAndTheirEnds) {
  StringOut out;
  std::ostringstream expected;
  out << std::numeric_limits<std::int64_t>::min() << ' ' << std::numeric_limits<std::int64_t>::max() << ' '
      << std::numeric_limits<std::uint64_t>::max() << ' ' << std::numeric_limits<int>::min() << ' '
      << static_cast<short>(-32768) << ' ' << static_cast<unsigned short>(65535) << ' ' << 0 << ' ' << -7L << ' '
      << static_cast<size_t>(42) << ' ' << 'x' << "" << std::string("end");
  expected << std::numeric_limits<std::int64_t>::min() << ' ' << std::numeric_limits<std::int64_t>::max() << ' '
           << std::numeric_limits<std::uint64_t>::max() << ' ' << std::numeric_limits<int>::min() << ' '
           << static_cast<short>(-32768) << ' ' << static_cast<unsigned short>(65535) << ' ' << 0 << ' ' << -7L << ' '
           << static_cast<size_t>(42) << ' ' << 'x' << "" << std::string("end");
  EXPECT_EQ(out.str(), expected.str());
  // Take hands over the text and leaves the writer empty, so it has to come after the check that
  // uses str.
  EXPECT_EQ(out.Take(), expected.str());
  EXPECT_EQ(out.str(), "");
}

TEST(TextOut, TheErrorStreamGoesWhereItIsSentAndComesBack) {
  StringOut first, second;
  // Redirecting returns the previous target, which is kept so it can be put back. The error stream
  // holds only a pointer to these local writers, so it must be sent elsewhere before they go out
  // of scope.
  TextOut* const before = RedirectErrorOut(&first);
  ErrorOut() << "a " << 1 << "\n";
  EXPECT_EQ(RedirectErrorOut(&second), &first);
  ErrorOut() << "b";
  RedirectErrorOut(before);
  EXPECT_EQ(first.str(), "a 1\n");
  EXPECT_EQ(second.str(), "b");
}

}  // namespace
}  // namespace tf
