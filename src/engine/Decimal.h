// Floating point in decimal, written and read exactly: the state report's
// numbers, the automation's arguments, the JSON files' numbers. The same
// digits on every platform and toolchain, and no C library formatting or
// scanning of floating point in the build (in the page's download those
// are 12 KB of the wasm, with the soft-float long double they work in).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tf::decimal {

// `v` as printf's "%.*g" writes it: the exact value rounded half to even
// at `significant` digits (at least 1), trailing zeros dropped, "inf",
// "-inf", "nan" and "-0" as printf has them.
std::string General(double v, int significant);

struct Reading {
  size_t used = 0;      // characters read; 0 when `text` starts with no number
  double value = 0;     // the nearest double, ties to even
  bool inRange = true;  // false when it overflowed to infinity or underflowed
                        // below the normal doubles (strtod's ERANGE)
};

// Reads a decimal number at the start of `text` as strtod does: leading
// white space, a sign, digits with or without a point, an exponent. Only
// decimal: no hexadecimal, "inf" or "nan".
Reading Read(std::string_view text);
// True when all of `text` is one number in range, its value then in `out`.
bool ReadWhole(std::string_view text, double& out);

// The `count` characters of `text` from `at`, when they are all digits (no
// sign or space), as a number: the fields of a date and a time.
std::optional<int> Field(std::string_view text, size_t at, size_t count);

}  // namespace tf::decimal
