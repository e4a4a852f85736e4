/*
 * Converts doubles to decimal text and back through exact integer arithmetic, so that a result is
 * rounded once, at the end. Writing expands the double into all its decimal digits and then rounds
 * that string. Reading collects digits and a power of ten, takes a plain floating-point shortcut
 * where that is exact, and otherwise builds a big integer and rounds its leading bits to a double.
 * Both directions share the limb arithmetic of the big integer, whose top limb must stay non-zero.
 */
#include "engine/Decimal.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tf::decimal {

namespace {

// An unsigned integer of any size: 32 bits a limb, the lowest first, no
// zero limbs at the top.
class Big {
 public:
  // Zero is stored as no limbs at all, which Bits, Shl and ToDecimal test for.
  explicit Big(std::uint64_t v) {
    for (; v != 0; v >>= 32) limbs_.push_back(static_cast<std::uint32_t>(v));
  }

  // The factor must not be 0, which would leave zero limbs at the top. A limb product plus carry
  // fits 64 bits.
  void Mul(std::uint32_t m) {
    std::uint64_t carry = 0;
    for (auto& l : limbs_) {
      const std::uint64_t p = static_cast<std::uint64_t>(l) * m + carry;
      l = static_cast<std::uint32_t>(p);
      carry = p >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  }
  void Add(std::uint32_t a) {
    std::uint64_t carry = a;
    for (size_t i = 0; carry != 0 && i < limbs_.size(); ++i) {
      const std::uint64_t s = limbs_[i] + carry;
      limbs_[i] = static_cast<std::uint32_t>(s);
      carry = s >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  }
  // Divides by `d` (not 0); returns the remainder.
  std::uint32_t Div(std::uint32_t d) {
    // Long division from the top limb down. The remainder is below d, so each quotient fits one
    // limb.
    std::uint64_t rem = 0;
    for (size_t i = limbs_.size(); i-- > 0;) {
      const std::uint64_t cur = (rem << 32) | limbs_[i];
      limbs_[i] = static_cast<std::uint32_t>(cur / d);
      rem = cur % d;
    }
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
    return static_cast<std::uint32_t>(rem);
  }
  void Shl(int bits) {
    if (limbs_.empty() || bits <= 0) return;
    // Shifting by 33 moves the bits by one and then inserts one zero limb below. A part of 0 skips
    // the loop, since shifting a 32-bit limb right by 32 is undefined.
    const int whole = bits / 32, part = bits % 32;
    if (part != 0) {
      std::uint32_t carry = 0;
      for (auto& l : limbs_) {
        const std::uint32_t next = l >> (32 - part);
        l = (l << part) | carry;
        carry = next;
      }
      if (carry != 0) limbs_.push_back(carry);
    }
    limbs_.insert(limbs_.begin(), static_cast<size_t>(whole), 0);
  }
  // The chunk is base^chunkPower, the largest power that fits a limb, to save passes over the
  // number: 5^20 is one Mul by 5^13 and one by 5^7.
  void MulPow(std::uint32_t base, std::uint32_t chunk, int chunkPower, int power) {
    for (; power >= chunkPower; power -= chunkPower) Mul(chunk);
    std::uint32_t rest = 1;
    for (; power > 0; --power) rest *= base;
    Mul(rest);
  }
  void MulPow5(int power) { MulPow(5, 1220703125u, 13, power); }
  void MulPow10(int power) { MulPow(10, 1000000000u, 9, power); }
  // Divides by 10^power; true when something was left over.
  bool DivPow10(int power) {
    bool left = false;
    for (; power >= 9; power -= 9) left |= Div(1000000000u) != 0;
    std::uint32_t rest = 1;
    for (; power > 0; --power) rest *= 10;
    // The division stands before left in the condition because it must run even when an earlier
    // remainder has already set left.
    return (rest > 1 && Div(rest) != 0) || left;
  }

  int Bits() const {
    if (limbs_.empty()) return 0;
    // 2^32 has the limbs 0 and 1, so this gives 32 + 32 - 31 = 33 bits.
    return 32 * static_cast<int>(limbs_.size() - 1) + 32 - std::countl_zero(limbs_.back());
  }
  bool Bit(int i) const {
    const auto limb = static_cast<size_t>(i / 32);
    return limb < limbs_.size() && ((limbs_[limb] >> (i % 32)) & 1u) != 0;
  }
  bool AnyBelow(int i) const {
    for (int limb = 0; limb < i / 32; ++limb) {
      if (static_cast<size_t>(limb) < limbs_.size() && limbs_[static_cast<size_t>(limb)] != 0) return true;
    }
    const auto limb = static_cast<size_t>(i / 32);
    return i % 32 != 0 && limb < limbs_.size() && (limbs_[limb] & ((1u << (i % 32)) - 1)) != 0;
  }
  // `count` (at most 64) bits from bit `low` up.
  std::uint64_t BitsFrom(int low, int count) const {
    std::uint64_t v = 0;
    for (int i = count - 1; i >= 0; --i) v = (v << 1) | (Bit(low + i) ? 1u : 0u);
    return v;
  }
  std::string ToDecimal() const {
    if (limbs_.empty()) return "0";
    Big n = *this;
    std::string reversed;
    while (!n.limbs_.empty()) {
      std::uint32_t chunk = n.Div(1000000000u);
      // Each division yields the nine lowest digits. Chunks below the top one are padded with
      // zeros to nine digits, so 1000000005 gives 5 and eight zeros, then 1; the top chunk stops
      // at its leading digit.
      for (int k = 0; k < 9 && (chunk != 0 || !n.limbs_.empty()); ++k, chunk /= 10) {
        reversed.push_back(static_cast<char>('0' + chunk % 10));
      }
    }
    return {reversed.rbegin(), reversed.rend()};
  }

 private:
  std::vector<std::uint32_t> limbs_;
};

// (n + f) * 2^exp2 rounded to the nearest double, ties to even, where f is
// a fraction, above 0 when `sticky` (n then has at least 55 bits).
double Nearest(const Big& n, int exp2, bool sticky) {
  const int length = n.Bits();
  if (length == 0) return 0;
  const int top = length - 1 + exp2;  // the power of two of the leading bit
  if (top > DBL_MAX_EXP - 1) return HUGE_VAL;
  // The bits the double keeps: 53, fewer below the normal range (none or
  // less: the value rounds to the smallest double or to 0).
  const int keep = top >= DBL_MIN_EXP - 1 ? DBL_MANT_DIG : DBL_MANT_DIG - (DBL_MIN_EXP - 1 - top);
  const int drop = length - keep;
  // With at most 53 bits nothing is rounded. The fraction behind sticky is not looked at here,
  // which is why such an n needs its 55 bits.
  if (drop <= 0) return std::ldexp(static_cast<double>(n.BitsFrom(0, length)), exp2);
  const bool half = n.Bit(drop - 1);
  const bool rest = sticky || n.AnyBelow(drop - 1);
  // With keep at 0 the value lies between half the smallest double and that double, so kept starts
  // at 0 and goes up to 1 when above the half. Lower values have a clear half bit and give 0.
  std::uint64_t kept = keep > 0 ? n.BitsFrom(drop, keep) : 0;
  // Rounding up may carry kept to 2^53, which a double still holds exactly; ldexp turns a carry
  // past the largest double into infinity.
  if (half && (rest || (kept & 1u) != 0)) ++kept;
  return std::ldexp(static_cast<double>(kept), drop + exp2);
}

bool Space(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}
bool Digit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::string General(double v, int significant) {
  const auto p = static_cast<size_t>(std::max(significant, 1));
  std::string out = std::signbit(v) ? "-" : "";
  if (std::isnan(v)) return out + "nan";
  if (std::isinf(v)) return out + "inf";
  v = std::fabs(v);

  // Every digit of the exact value, the first at 10^(point - 1).
  std::string digits = "0";
  int point = 1;
  if (v != 0) {
    int exp2 = 0;
    // frexp gives a fraction in [0.5, 1), so scaling by 2^53 makes a whole number without loss,
    // subnormal values included.
    auto m = static_cast<std::uint64_t>(std::ldexp(std::frexp(v, &exp2), DBL_MANT_DIG));
    exp2 -= DBL_MANT_DIG;
    // Dropping trailing zero bits keeps the power of 5 below small. It ends because m is not 0
    // here.
    for (; (m & 1u) == 0; m >>= 1) ++exp2;
    Big n(m);
    if (exp2 >= 0) {
      n.Shl(exp2);
      digits = n.ToDecimal();
      point = static_cast<int>(digits.size());
    } else {  // m / 2^k is m * 5^k / 10^k
      // 0.375 is 3 / 2^3: 3 * 125 gives the digits 375, and point is 3 - 3 = 0.
      n.MulPow5(-exp2);
      digits = n.ToDecimal();
      point = static_cast<int>(digits.size()) + exp2;
    }
  }
  if (digits.size() > p) {
    const char next = digits[p];
    const bool rest = digits.find_first_not_of('0', p + 1) != std::string::npos;
    digits.resize(p);
    // On an exact tie the last kept digit decides: at two digits 0.125 becomes 0.12, but 0.375
    // becomes 0.38.
    if (next > '5' || (next == '5' && (rest || (digits.back() - '0') % 2 == 1))) {
      size_t i = p;
      while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
      // The digits were all nines: 99.5 at two digits turns 99 into 00, then 10 with point raised
      // from 2 to 3, and is written 1e+02.
      if (i == 0) {
        digits.insert(digits.begin(), '1');
        digits.pop_back();
        ++point;
      } else {
        ++digits[i - 1];
      }
    }
  }
  digits.resize(p, '0');

  const int x = point - 1;  // the exponent of the first digit
  std::string body;
  // The choice of form must follow the rounding, which can raise the exponent.
  if (x < -4 || x >= static_cast<int>(p)) {
    body = digits.substr(0, 1) + "." + digits.substr(1);
  } else if (x >= 0) {
    body = digits.substr(0, static_cast<size_t>(x) + 1) + "." + digits.substr(static_cast<size_t>(x) + 1);
  } else {
    body = "0." + std::string(static_cast<size_t>(-x - 1), '0') + digits;
  }
  // The body holds a point in each form, so the zeros of a whole number such as 100 are not
  // stripped.
  body.erase(body.find_last_not_of('0') + 1);
  if (body.back() == '.') body.pop_back();
  out += body;
  if (x < -4 || x >= static_cast<int>(p)) {
    const int e = std::abs(x);
    out += x < 0 ? "e-" : "e+";
    if (e < 10) out += '0';
    char text[8];
    out.append(text, std::to_chars(text, text + sizeof text, e).ptr);
  }
  return out;
}

Reading Read(std::string_view text) {
  Reading r;
  size_t i = 0;
  while (i < text.size() && Space(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // The value is digits * 10^exp10; digits without its leading zeros.
  std::string digits;
  long long exp10 = 0;
  bool any = false;
  for (; i < text.size() && Digit(text[i]); ++i) {
    any = true;
    // Leading zeros are not stored, but in a fraction they still lower exp10: 0.005 becomes the
    // digit 5 with exp10 -3.
    if (!digits.empty() || text[i] != '0') digits.push_back(text[i]);
  }
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && Digit(text[i]); ++i) {
      any = true;
      --exp10;
      if (!digits.empty() || text[i] != '0') digits.push_back(text[i]);
    }
  }
  if (!any) return r;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    const bool down = j < text.size() && text[j] == '-';
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    // Without a digit after it, the e is not part of the number: "2em" reads as 2 with one
    // character used.
    if (j < text.size() && Digit(text[j])) {
      long long e = 0;
      // The cap keeps a very long exponent from overflowing, and is far beyond the range of a
      // double.
      for (; j < text.size() && Digit(text[j]); ++j) e = std::min(e * 10 + (text[j] - '0'), 1LL << 40);
      exp10 += down ? -e : e;
      i = j;
    }
  }
  r.used = i;
  // Trailing zeros move into the exponent, 1200 becoming 12 with exp10 2, so more numbers qualify
  // for the short path.
  const size_t zeros = digits.size() - std::min(digits.size(), digits.find_last_not_of('0') + 1);
  digits.resize(digits.size() - zeros);
  exp10 += static_cast<long long>(zeros);

  const long long magnitude = static_cast<long long>(digits.size()) + exp10;  // digits before the point
  double v = 0;
  // The value is below 10^magnitude and at least 10^(magnitude - 1). Deciding the hopeless cases
  // here keeps a huge exponent from reaching the big-integer loops.
  if (digits.empty() || magnitude < DBL_MIN_10_EXP - DBL_DIG - 20) {
    v = 0;  // zeros only, or far below the smallest double
  } else if (magnitude > DBL_MAX_10_EXP + 1) {
    v = HUGE_VAL;
  } else if (digits.size() <= 15 && exp10 >= -22 && exp10 <= 22) {
    // Both exact, so one rounding: the digits times or over a power of ten.
    double m = 0, scale = 1;
    // Fifteen digits stay below 2^53, and 10^22 is the largest power of ten that a double holds
    // exactly.
    for (const char c : digits) m = m * 10 + (c - '0');
    for (long long k = std::abs(exp10); k > 0; --k) scale *= 10;
    v = exp10 >= 0 ? m * scale : m / scale;
  } else {
    Big n(0);
    // Digits go in nine at a time, and a shorter last group has its own step: 12345678901 is
    // 123456789 * 100 + 1.
    for (size_t k = 0; k < digits.size(); k += 9) {
      const size_t len = std::min<size_t>(9, digits.size() - k);
      std::uint32_t chunk = 0, step = 1;
      for (size_t c = k; c < k + len; ++c, step *= 10) chunk = chunk * 10 + static_cast<std::uint32_t>(digits[c] - '0');
      n.Mul(step);
      n.Add(chunk);
    }
    if (exp10 >= 0) {
      n.MulPow10(static_cast<int>(exp10));
      v = Nearest(n, 0, false);
    } else {
      // n * 2^s / 10^k with enough bits (10^k < 2^(3.322 k)) for the rounding.
      const auto k = static_cast<int>(-exp10);
      // For 1e-23, n has 1 bit and k is 23, so shift is 55 + 77 - 1 = 131, and 2^131 / 10^23 has
      // the 55 bits that Nearest needs. Long digit strings may need no shift.
      const int shift = std::max(0, 55 + (k * 3322 + 999) / 1000 - n.Bits());
      n.Shl(shift);
      const bool left = n.DivPow10(k);
      v = Nearest(n, -shift, left);
    }
  }
  // A written zero is in range whatever its exponent; a subnormal result is not, though its value
  // is still returned.
  r.inRange = digits.empty() || (std::isfinite(v) && v >= DBL_MIN);
  r.value = negative ? -v : v;
  return r;
}

// Leading white space passes, trailing white space does not. The value is stored even when the
// answer is false.
bool ReadWhole(std::string_view text, double& out) {
  const Reading r = Read(text);
  out = r.value;
  return r.used > 0 && r.used == text.size() && r.inRange;
}

// Nine digits fit an int for certain, so count should not exceed that. Text that is too short
// gives no value.
std::optional<int> Field(std::string_view text, size_t at, size_t count) {
  if (at + count > text.size()) return std::nullopt;
  int v = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (!Digit(text[i])) return std::nullopt;
    v = v * 10 + (text[i] - '0');
  }
  return v;
}

}  // namespace tf::decimal
