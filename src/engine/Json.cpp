/*
 * Reads JSON text into a tree of Json values and writes such a tree back as text. Parse runs a
 * recursive-descent JsonReader that fills values in place and gives up at the first error, so a
 * caller gets a whole document or nothing. Dump walks the tree through DumpTo, which appends to
 * one shared string and passes strings to WriteQuoted and floating-point numbers to WriteFloat.
 * Reader and writer share Utf8Sequence, but the reader refuses malformed bytes where the writer
 * replaces them. Floats get their digits from Grisu2, and WriteFloat then chooses plain or
 * exponent notation.
 */
#include "engine/Json.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/Decimal.h"

namespace tf {

Json::Json(const Json& other) = default;
Json::Json(Json&& other) noexcept = default;
Json& Json::operator=(const Json& other) = default;
Json& Json::operator=(Json&& other) noexcept = default;
Json::~Json() = default;

Json Json::Array(std::initializer_list<Json> items) {
  Json j;
  j.type_ = Type::Array;
  j.items_.assign(items.begin(), items.end());
  return j;
}

Json Json::Object() {
  Json j;
  j.type_ = Type::Object;
  return j;
}

// Integers are held either as unsigned or as signed, so both forms need their own range check.
// 2147483647 passes, 2147483648 does not, and a floating-point 3.0 is refused as well. On false,
// out keeps its old value.
bool Json::Int32(std::int32_t& out) const {
  constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
  if (type_ == Type::Unsigned && number_.u <= static_cast<std::uint64_t>(hi)) {
    out = static_cast<std::int32_t>(number_.u);
    return true;
  }
  if (type_ == Type::Integer && number_.i >= lo && number_.i <= hi) {
    out = static_cast<std::int32_t>(number_.i);
    return true;
  }
  return false;
}

// Searches from the back, so when a parsed object repeats a key the last value wins. The pointer
// leads into members_ and may dangle once a member is added.
const Json* Json::Find(std::string_view key) const {
  for (auto it = members_.rbegin(); it != members_.rend(); ++it) {
    if (it->first == key) return &it->second;
  }
  return nullptr;
}

// A Null value turns into an object on its first Set. Replacing a value keeps the member's place
// and a new key goes last, so Dump writes members in the order they were added.
void Json::Set(std::string_view key, Json value) {
  if (type_ == Type::Null) type_ = Type::Object;
  for (Member& m : members_) {
    if (m.first == key) {
      m.second = std::move(value);
      return;
    }
  }
  members_.emplace_back(std::string(key), std::move(value));
}

void Json::Push(Json value) {
  if (type_ == Type::Null) type_ = Type::Array;
  items_.push_back(std::move(value));
}

// ---- Reading -------------------------------------------------------------

namespace {
// The length of the well-formed UTF-8 sequence at `p` (2 to 4 bytes, as
// RFC 3629 allows them: no overlong forms, no surrogates, nothing above
// U+10FFFF), or 0 when there is none; then `broken` is how many bytes it
// ran before it broke (the lead byte and the good continuation bytes).
int Utf8Sequence(const unsigned char* p, const unsigned char* end, int& broken) {
  const unsigned char lead = *p;
  int more = 0;
  // These bounds hold for the second byte only, and four lead bytes narrow them. After E0 a byte
  // below A0 would be overlong, and after ED one above 9F would be a surrogate; after F0 a byte
  // below 90 would be overlong, and after F4 one above 8F would pass U+10FFFF.
  unsigned char lo = 0x80, hi = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    more = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    more = 2;
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    more = 3;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
  }
  int good = 0;
  while (good < more && p + 1 + good != end && p[1 + good] >= lo && p[1 + good] <= hi) {
    ++good;
    lo = 0x80;
    hi = 0xBF;
  }
  if (more > 0 && good == more) return more + 1;
  // At least 1 even for a stray continuation byte or a bad lead, so a caller that skips this many
  // bytes makes progress. For E2 82 41 the result is 2, and reading resumes at 41.
  broken = good + 1;
  return 0;
}
}  // namespace

// A cursor over text it does not own, so the text must outlive the reader. Each parsing method
// returns false on bad input and may leave the cursor and its output half done; nothing
// backtracks, and Document throws the partial value away.
class JsonReader {
 public:
  JsonReader(std::string_view text, Json::RepeatedKeys keys)
      : at_(text.data()), end_(text.data() + text.size()), keys_(keys) {}

  std::optional<Json> Document() {
    // A byte order mark is allowed at the very start, and only a whole one.
    if (at_ != end_ && static_cast<unsigned char>(*at_) == 0xEF) {
      if (end_ - at_ < 3 || std::memcmp(at_, "\xEF\xBB\xBF", 3) != 0) return std::nullopt;
      at_ += 3;
    }
    Json doc;
    if (!Value(doc, 0)) return std::nullopt;
    // A NUL byte ends the text, as it did for the reader the files were
    // first read with (a file padded with zeros still reads).
    SkipSpace();
    if (at_ != end_ && *at_ != '\0') return std::nullopt;
    return doc;
  }

 private:
  void SkipSpace() {
    while (at_ != end_ && (*at_ == ' ' || *at_ == '\t' || *at_ == '\n' || *at_ == '\r')) ++at_;
  }

  // White space stays skipped even when the character does not match, so a caller can go on to
  // test for another one.
  bool Eat(char c) {
    SkipSpace();
    if (at_ == end_ || *at_ != c) return false;
    ++at_;
    return true;
  }

  // What follows the word is not checked here: in "truex" the word matches, and the x is then
  // refused by whoever expects a comma, a bracket or the end.
  bool Word(const char* word) {
    const size_t n = std::strlen(word);
    if (static_cast<size_t>(end_ - at_) < n || std::memcmp(at_, word, n) != 0) return false;
    at_ += n;
    return true;
  }

  // depth is the number of containers already open around this value. Exactly MAX_DEPTH nested
  // containers are accepted and one more fails, which bounds the recursion and so the stack that
  // hostile or broken text can use.
  bool Value(Json& out, int depth) {
    SkipSpace();
    if (at_ == end_) return false;
    switch (*at_) {
      case '{': return depth < Json::MAX_DEPTH && ObjectValue(out, depth + 1);
      case '[': return depth < Json::MAX_DEPTH && ArrayValue(out, depth + 1);
      case '"': {
        std::string s;
        if (!String(s)) return false;
        out = Json(std::move(s));
        return true;
      }
      case 't': out = Json(true); return Word("true");
      case 'f': out = Json(false); return Word("false");
      case 'n': out = Json(); return Word("null");
      default: return Number(out);
    }
  }

  bool ArrayValue(Json& out, int depth) {
    ++at_;
    out = Json::Array();
    if (Eat(']')) return true;
    do {
      // The element is added first and then filled in place, which saves a move. A comma must be
      // followed by a value: in "[1,]" the bracket reaches Number, which refuses it.
      out.items_.emplace_back();
      if (!Value(out.items_.back(), depth)) return false;
    } while (Eat(','));
    return Eat(']');
  }

  bool ObjectValue(Json& out, int depth) {
    ++at_;
    out = Json::Object();
    std::vector<Json::Member>& members = out.members_;
    if (!Eat('}')) {
      do {
        SkipSpace();
        std::string key;
        if (at_ == end_ || *at_ != '"' || !String(key) || !Eat(':')) return false;
        if (keys_ == Json::RepeatedKeys::Refused) {
          for (const Json::Member& m : members) {
            if (m.first == key) return false;
          }
        }
        members.emplace_back(std::move(key), Json());
        if (!Value(members.back().second, depth)) return false;
      } while (Eat(','));
      if (!Eat('}')) return false;
    }
    return true;
  }

  bool Utf8(std::string& out) {
    int broken = 0;
    const int length =
        Utf8Sequence(reinterpret_cast<const unsigned char*>(at_), reinterpret_cast<const unsigned char*>(end_), broken);
    if (length == 0) return false;
    out.append(at_, static_cast<size_t>(length));
    at_ += length;
    return true;
  }

  bool Hex4(unsigned& out) {
    if (end_ - at_ < 4) return false;
    out = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = *at_++;
      unsigned digit = 0;
      if (c >= '0' && c <= '9') {
        digit = static_cast<unsigned>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        digit = static_cast<unsigned>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        digit = static_cast<unsigned>(c - 'A' + 10);
      } else {
        return false;
      }
      out = out * 16 + digit;
    }
    return true;
  }

  // Writes a code point as one to four UTF-8 bytes, six bits in each continuation byte. U+20AC
  // takes the three-byte branch and gives E2 82 AC. Escape has already ruled out surrogates, and a
  // joined pair cannot go above U+10FFFF.
  static void PutCodePoint(std::string& out, unsigned cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  bool Escape(std::string& out) {
    if (at_ == end_) return false;
    const char c = *at_++;
    switch (c) {
      case '"': out += '"'; return true;
      case '\\': out += '\\'; return true;
      case '/': out += '/'; return true;
      case 'b': out += '\b'; return true;
      case 'f': out += '\f'; return true;
      case 'n': out += '\n'; return true;
      case 'r': out += '\r'; return true;
      case 't': out += '\t'; return true;
      case 'u': break;
      default: return false;
    }
    unsigned cp = 0;
    if (!Hex4(cp)) return false;
    if (cp >= 0xDC00 && cp <= 0xDFFF) return false;  // the second half of a pair, alone
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      unsigned low = 0;
      if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u') return false;
      at_ += 2;
      if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
    }
    PutCodePoint(out, cp);
    return true;
  }

  // Starts on the opening quote and ends just after the closing one. Text that runs out before the
  // closing quote is an error.
  bool String(std::string& out) {
    ++at_;
    while (at_ != end_) {
      const auto c = static_cast<unsigned char>(*at_);
      if (c == '"') {
        ++at_;
        return true;
      }
      if (c < 0x20) return false;  // a control character must be escaped
      if (c == '\\') {
        ++at_;
        if (!Escape(out)) return false;
      } else if (c < 0x80) {
        out += static_cast<char>(c);
        ++at_;
      } else if (!Utf8(out)) {
        return false;
      }
    }
    return false;
  }

  static bool Digit(const char* p, const char* end) { return p != end && *p >= '0' && *p <= '9'; }

  // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)? ; an integer beyond 64
  // bits is read as floating point, and one beyond its range is refused.
  bool Number(Json& out) {
    const char* start = at_;
    const char* p = at_;
    const bool negative = p != end_ && *p == '-';
    if (negative) ++p;
    if (!Digit(p, end_)) return false;
    // A leading zero stands alone: "012" reads as 0, and the caller then refuses the digit left
    // behind.
    if (*p == '0') {
      ++p;
    } else {
      while (Digit(p, end_)) ++p;
    }
    bool integer = true;
    if (p != end_ && *p == '.') {
      integer = false;
      ++p;
      if (!Digit(p, end_)) return false;
      while (Digit(p, end_)) ++p;
    }
    if (p != end_ && (*p == 'e' || *p == 'E')) {
      integer = false;
      ++p;
      if (p != end_ && (*p == '+' || *p == '-')) ++p;
      if (!Digit(p, end_)) return false;
      while (Digit(p, end_)) ++p;
    }
    at_ = p;
    // Without a minus sign the number is tried as unsigned 64-bit, otherwise as signed.
    // 18446744073709551615 is kept exactly; one more makes from_chars report a range error, and
    // control falls through to the floating-point path below.
    if (integer) {
      if (negative) {
        std::int64_t n = 0;
        if (std::from_chars(start, p, n).ec == std::errc()) {
          out = Json(n);
          return true;
        }
      } else {
        std::uint64_t n = 0;
        if (std::from_chars(start, p, n).ec == std::errc()) {
          out = Json(n);
          return true;
        }
      }
    }
    const double d = decimal::Read(std::string_view(start, static_cast<size_t>(p - start))).value;
    if (!std::isfinite(d)) return false;
    out = Json(d);
    return true;
  }

  const char* at_;
  const char* end_;
  Json::RepeatedKeys keys_;
};

std::optional<Json> Json::Parse(std::string_view text, RepeatedKeys keys) {
  return JsonReader(text, keys).Document();
}

// ---- Writing -------------------------------------------------------------

void Json::WriteQuoted(std::string& out, std::string_view text) {
  static const char hex[] = "0123456789abcdef";
  out += '"';
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char* end = p + text.size();
  while (p != end) {
    const unsigned char c = *p;
    if (c >= 0x80) {
      // A whole, well-formed sequence as it is; anything else as U+FFFD,
      // resuming at the byte that broke the sequence.
      int broken = 0;
      const int length = Utf8Sequence(p, end, broken);
      if (length > 0) {
        out.append(reinterpret_cast<const char*>(p), static_cast<size_t>(length));
        p += length;
      } else {
        out += "\xEF\xBF\xBD";
        p += broken;
      }
      continue;
    }
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += hex[c >> 4];
          out += hex[c & 15];
        } else {
          out += static_cast<char>(c);
        }
    }
    ++p;
  }
  out += '"';
}

namespace {

// Grisu2 (Loitsch, "Printing Floating-Point Numbers Quickly and Accurately
// with Integers", 2010) with 64-bit integers: the digits of a value between
// its neighbours' midpoints, usually the shortest such.
struct Fp {
  // The number stands for f * 2^e.
  std::uint64_t f;
  int e;
};

// The upper 64 bits of the product, rounded half up.
Fp Mul(Fp x, Fp y) {
  // Multiplies in 32-bit halves, so no partial product overflows 64 bits. mid adds up the middle
  // column, with 2^31 as the rounding half, and its upper part is the carry. Dropping the low 64
  // bits of the product is why the exponent grows by 64.
  const std::uint64_t a = x.f >> 32, b = x.f & 0xFFFFFFFFu, c = y.f >> 32, d = y.f & 0xFFFFFFFFu;
  const std::uint64_t ac = a * c, bc = b * c, ad = a * d, bd = b * d;
  const std::uint64_t mid = (bd >> 32) + (ad & 0xFFFFFFFFu) + (bc & 0xFFFFFFFFu) + (std::uint64_t{1} << 31);
  return {ac + (ad >> 32) + (bc >> 32) + (mid >> 32), x.e + y.e + 64};
}

Fp Normalized(Fp x) {
  // Shifts until the top bit is set. f must not be zero or the loop would never end; WriteFloat
  // deals with zero before it calls Grisu2.
  while ((x.f >> 63) == 0) {
    x.f <<= 1;
    --x.e;
  }
  return x;
}

// 10^k for k = -300, -292, ... 324 as 64-bit significands and binary exponents.
constexpr std::array<Fp, 79> POWERS = {{
    {0xAB70FE17C79AC6CA, -1060}, {0xFF77B1FCBEBCDC4F, -1034}, {0xBE5691EF416BD60C, -1007}, {0x8DD01FAD907FFC3C, -980},
    {0xD3515C2831559A83, -954},  {0x9D71AC8FADA6C9B5, -927},  {0xEA9C227723EE8BCB, -901},  {0xAECC49914078536D, -874},
    {0x823C12795DB6CE57, -847},  {0xC21094364DFB5637, -821},  {0x9096EA6F3848984F, -794},  {0xD77485CB25823AC7, -768},
    {0xA086CFCD97BF97F4, -741},  {0xEF340A98172AACE5, -715},  {0xB23867FB2A35B28E, -688},  {0x84C8D4DFD2C63F3B, -661},
    {0xC5DD44271AD3CDBA, -635},  {0x936B9FCEBB25C996, -608},  {0xDBAC6C247D62A584, -582},  {0xA3AB66580D5FDAF6, -555},
    {0xF3E2F893DEC3F126, -529},  {0xB5B5ADA8AAFF80B8, -502},  {0x87625F056C7C4A8B, -475},  {0xC9BCFF6034C13053, -449},
    {0x964E858C91BA2655, -422},  {0xDFF9772470297EBD, -396},  {0xA6DFBD9FB8E5B88F, -369},  {0xF8A95FCF88747D94, -343},
    {0xB94470938FA89BCF, -316},  {0x8A08F0F8BF0F156B, -289},  {0xCDB02555653131B6, -263},  {0x993FE2C6D07B7FAC, -236},
    {0xE45C10C42A2B3B06, -210},  {0xAA242499697392D3, -183},  {0xFD87B5F28300CA0E, -157},  {0xBCE5086492111AEB, -130},
    {0x8CBCCC096F5088CC, -103},  {0xD1B71758E219652C, -77},   {0x9C40000000000000, -50},   {0xE8D4A51000000000, -24},
    {0xAD78EBC5AC620000, 3},     {0x813F3978F8940984, 30},    {0xC097CE7BC90715B3, 56},    {0x8F7E32CE7BEA5C70, 83},
    {0xD5D238A4ABE98068, 109},   {0x9F4F2726179A2245, 136},   {0xED63A231D4C4FB27, 162},   {0xB0DE65388CC8ADA8, 189},
    {0x83C7088E1AAB65DB, 216},   {0xC45D1DF942711D9A, 242},   {0x924D692CA61BE758, 269},   {0xDA01EE641A708DEA, 295},
    {0xA26DA3999AEF774A, 322},   {0xF209787BB47D6B85, 348},   {0xB454E4A179DD1877, 375},   {0x865B86925B9BC5C2, 402},
    {0xC83553C5C8965D3D, 428},   {0x952AB45CFA97A0B3, 455},   {0xDE469FBD99A05FE3, 481},   {0xA59BC234DB398C25, 508},
    {0xF6C69A72A3989F5C, 534},   {0xB7DCBF5354E9BECE, 561},   {0x88FCF317F22241E2, 588},   {0xCC20CE9BD35C78A5, 614},
    {0x98165AF37B2153DF, 641},   {0xE2A0B5DC971F303A, 667},   {0xA8D9D1535CE3B396, 694},   {0xFB9B7CD9A4A7443C, 720},
    {0xBB764C4CA7A44410, 747},   {0x8BAB8EEFB6409C1A, 774},   {0xD01FEF10A657842C, 800},   {0x9B10A4E5E9913129, 827},
    {0xE7109BFBA19C0C9D, 853},   {0xAC2820D9623BF429, 880},   {0x80444B5E7AA7CF85, 907},   {0xBF21E44003ACDD2D, 933},
    {0x8E679C2F5E44FF8F, 960},   {0xD433179D9C8CB841, 986},   {0x9E19DB92B4E31BA9, 1013},
}};

// Moves the last digit down while that brings it closer to the value and
// keeps it within the interval.
void Round(char* digits, int length, std::uint64_t dist, std::uint64_t delta, std::uint64_t rest, std::uint64_t tenK) {
  // All distances are measured down from the upper bound: rest to the digits so far, dist to the
  // true value, delta to the lower bound. Lowering the last digit adds tenK to rest. With rest 10,
  // dist 35, delta 60 and tenK 20, one step gives 30, which is 5 from the value; a second would
  // give 50, which is 15 away, so the loop stops.
  while (rest < dist && delta - rest >= tenK && (rest + tenK < dist || dist - rest > rest + tenK - dist)) {
    --digits[length - 1];
    rest += tenK;
  }
}

// The digits of a positive finite `v`, and the power of ten after them.
int Grisu2(double v, char* digits, int& exponent) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  const std::uint64_t hidden = std::uint64_t{1} << 52;
  const std::uint64_t fraction = bits & (hidden - 1);
  // The value is positive, so the sign bit is clear and the shift leaves the exponent alone. An
  // exponent field of zero marks a subnormal, which has no hidden bit. For 1.0 the field is 1023,
  // so w is 2^52 * 2^-52.
  const auto biased = static_cast<int>(bits >> 52);
  const Fp w = biased == 0 ? Fp{fraction, -1074} : Fp{fraction + hidden, biased - 1075};
  // The midpoints to the neighbours (the one below is nearer at a power of two).
  const Fp plus = Normalized({2 * w.f + 1, w.e - 1});
  Fp minus = fraction == 0 && biased > 1 ? Fp{4 * w.f - 1, w.e - 2} : Fp{2 * w.f - 1, w.e - 1};
  // Brings the lower midpoint to plus.e. The normalized value lands on the same exponent, so after
  // scaling by one power the three significands can be subtracted from each other directly.
  minus = {minus.f << (minus.e - plus.e), plus.e};
  const Fp value = Normalized(w);

  // A power of ten that brings the exponent of the product into [-60, -32].
  const int f = -60 - plus.e - 1;
  // 78913 / 2^18 is about log10(2), so k is f * log10(2) rounded up, and index picks the next
  // table entry at or above it. For 1.0, plus.e is -63, f is 2, k is 1, index is 38 and cachedK is
  // 4; the table exponent -50 then makes the product's exponent -63 - 50 + 64 = -49, inside the
  // wanted range.
  const int k = (f * 78913) / (1 << 18) + static_cast<int>(f > 0);
  const int index = (300 + k + 7) / 8;
  const Fp c = POWERS[static_cast<size_t>(index)];
  const int cachedK = -300 + 8 * index;

  const Fp scaled = Mul(value, c);
  // Each bound moves inward by one unit to absorb the rounding of the table entry and of Mul, so
  // digits found between them still read back as the same double.
  const Fp high = {Mul(plus, c).f - 1, plus.e + c.e + 64};
  const Fp low = {Mul(minus, c).f + 1, high.e};
  // The value was multiplied by 10^cachedK, so the digits must be scaled back by the opposite
  // power.
  exponent = -cachedK;

  std::uint64_t delta = high.f - low.f;
  std::uint64_t dist = high.f - scaled.f;
  const int shift = -high.e;
  const std::uint64_t one = std::uint64_t{1} << shift;
  // Splits the upper bound at the binary point. The shift is at least 32, so the whole part fits
  // 32 bits; it is at most 60, which leaves room to multiply the fraction by ten.
  auto whole = static_cast<std::uint32_t>(high.f >> shift);
  std::uint64_t part = high.f & (one - 1);

  std::uint32_t pow10 = 1;
  int n = 1;
  // Finds the digit count n of whole and the matching power of ten. The limit of 10 keeps pow10
  // from overflowing 32 bits, as 10^10 would.
  while (n < 10 && whole >= pow10 * 10) {
    pow10 *= 10;
    ++n;
  }
  int length = 0;
  for (; n > 0; --n, pow10 /= 10) {
    digits[length++] = static_cast<char>('0' + whole / pow10);
    whole %= pow10;
    const std::uint64_t rest = (std::uint64_t{whole} << shift) + part;
    // What is left below the upper bound now fits in the interval, so the digits so far are
    // enough. The n - 1 places not written go into the exponent. For 1.0 whole is 10000: the first
    // digit 1 already suffices, and the exponent goes from -4 to 0.
    if (rest <= delta) {
      exponent += n - 1;
      Round(digits, length, dist, delta, rest, std::uint64_t{pow10} << shift);
      return length;
    }
  }
  int m = 0;
  do {
    // Fraction digits come out by multiplying by ten. delta and dist grow by the same factor to
    // stay in the unit of part, and m counts the places to take off the exponent.
    part *= 10;
    digits[length++] = static_cast<char>('0' + (part >> shift));
    part &= one - 1;
    ++m;
    delta *= 10;
    dist *= 10;
  } while (part > delta);
  exponent -= m;
  Round(digits, length, dist, delta, part, one);
  return length;
}

}  // namespace

void Json::WriteFloat(std::string& out, double v) {
  // JSON has no spelling for infinity or NaN.
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  // signbit also catches negative zero, which a comparison with 0 would miss, so it is written as
  // -0.0.
  if (std::signbit(v)) {
    out += '-';
    v = -v;
  }
  if (v == 0) {
    out += "0.0";
    return;
  }
  char digits[24];
  int exponent = 0;
  const int k = Grisu2(v, digits, exponent);
  const int point = k + exponent;  // where the decimal point falls among the digits
  // Whole numbers: digits 12 with exponent 3 give 12000.0. The ".0" makes the reader take the
  // number as floating point again, not as an integer.
  if (k <= point && point <= 15) {
    out.append(digits, static_cast<size_t>(k));
    out.append(static_cast<size_t>(point - k), '0');
    out += ".0";
  } else if (0 < point && point <= 15) {
    out.append(digits, static_cast<size_t>(point));
    out += '.';
    out.append(digits + point, static_cast<size_t>(k - point));
  } else if (-4 < point && point <= 0) {
    out += "0.";
    out.append(static_cast<size_t>(-point), '0');
    out.append(digits, static_cast<size_t>(k));
  } else {
    out += digits[0];
    if (k > 1) {
      out += '.';
      out.append(digits + 1, static_cast<size_t>(k - 1));
    }
    // One digit stands before the point, so the written exponent is point - 1. It has at least two
    // digits: digits 15 with exponent -8 give 1.5e-07.
    int e = point - 1;
    out += e < 0 ? "e-" : "e+";
    e = std::abs(e);
    if (e >= 100) out += static_cast<char>('0' + e / 100);
    out += static_cast<char>('0' + e / 10 % 10);
    out += static_cast<char>('0' + e % 10);
  }
}

// depth is the level of this value's own brackets, and its items sit one level deeper. A negative
// indent gives compact text on one line, zero gives line breaks without leading spaces, and an
// empty container stays closed up as [] or {}.
void Json::DumpTo(std::string& out, int indent, int depth) const {
  // The longest 64-bit integers take 20 characters. to_chars writes no terminator, so the end
  // pointer it returns marks how much to append.
  char buffer[24];
  switch (type_) {
    case Type::Null: out += "null"; return;
    case Type::Bool: out += number_.b ? "true" : "false"; return;
    case Type::Integer: out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, number_.i).ptr); return;
    case Type::Unsigned: out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, number_.u).ptr); return;
    case Type::Float: WriteFloat(out, number_.d); return;
    case Type::String: WriteQuoted(out, text_); return;
    case Type::Array:
    case Type::Object: break;
  }
  const bool object = type_ == Type::Object;
  const size_t count = object ? members_.size() : items_.size();
  out += object ? '{' : '[';
  if (count > 0) {
    for (size_t n = 0; n < count; ++n) {
      if (n > 0) out += ',';
      if (indent >= 0) {
        out += '\n';
        out.append(static_cast<size_t>(indent) * static_cast<size_t>(depth + 1), ' ');
      }
      if (object) {
        WriteQuoted(out, members_[n].first);
        out += indent >= 0 ? ": " : ":";
      }
      (object ? members_[n].second : items_[n]).DumpTo(out, indent, depth + 1);
    }
    if (indent >= 0) {
      out += '\n';
      out.append(static_cast<size_t>(indent) * static_cast<size_t>(depth), ' ');
    }
  }
  out += object ? '}' : ']';
}

std::string Json::Dump(int indent) const {
  std::string out;
  DumpTo(out, indent, 0);
  return out;
}

}  // namespace tf
