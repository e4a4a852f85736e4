// The game's JSON documents: the state report, the preference file and the
// progress record inside it. A small value of our own (null, true/false,
// integers signed and unsigned, floating point, text, arrays, objects that
// keep their members in the order written), read strictly and written
// compactly in exactly the layout these files have always had: floating
// point as the shortest digits Grisu2 finds ("1.0" for whole numbers, an
// exponent from 1e15 up and below 1e-4 as "1e-05"), text with only the
// quote, the backslash and the control characters escaped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace tf {

class Json {
 public:
  enum class Type : std::uint8_t { Null, Bool, Integer, Unsigned, Float, String, Array, Object };
  using Member = std::pair<std::string, Json>;

  Json() = default;
  // Out of line: a document is built from many temporaries, and each one's
  // inlined destruction would be written out again at every call.
  Json(const Json& other);
  Json(Json&& other) noexcept;
  Json& operator=(const Json& other);
  Json& operator=(Json&& other) noexcept;
  ~Json();
  Json(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): a value is written as what it holds
  Json(bool b) : type_(Type::Bool) { number_.b = b; }  // NOLINT(google-explicit-constructor)
  template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
  Json(T n) {  // NOLINT(google-explicit-constructor)
    if constexpr (std::is_signed_v<T>) {
      type_ = Type::Integer;
      number_.i = n;
    } else {
      type_ = Type::Unsigned;
      number_.u = n;
    }
  }
  Json(double d) : type_(Type::Float) { number_.d = d; }             // NOLINT(google-explicit-constructor)
  Json(float f) : Json(static_cast<double>(f)) {}                    // NOLINT(google-explicit-constructor)
  Json(std::string s) : type_(Type::String), text_(std::move(s)) {}  // NOLINT(google-explicit-constructor)
  Json(const char* s) : Json(std::string(s)) {}                      // NOLINT(google-explicit-constructor)

  static Json Array(std::initializer_list<Json> items = {});
  static Json Object();

  Type type() const { return type_; }
  bool IsNull() const { return type_ == Type::Null; }
  bool IsString() const { return type_ == Type::String; }
  bool IsArray() const { return type_ == Type::Array; }
  bool IsObject() const { return type_ == Type::Object; }
  // Written without a fraction or exponent, and within 64 bits.
  bool IsInteger() const { return type_ == Type::Integer || type_ == Type::Unsigned; }

  const std::string& Text() const { return text_; }
  // An integer that fits in 32 bits, as `out`.
  bool Int32(std::int32_t& out) const;
  const std::vector<Json>& Items() const { return items_; }
  // In the order read or set; a reading that kept repeated keys holds each.
  const std::vector<Member>& Members() const { return members_; }
  // The last member named `key` (the one a reader that lets later keys win
  // would keep), or null.
  const Json* Find(std::string_view key) const;

  // Sets the member `key` where it stands, or adds it at the end (a null
  // value becomes an object first).
  void Set(std::string_view key, Json value);
  // Adds to the end of an array (a null value becomes an array first).
  void Push(Json value);

  enum class RepeatedKeys : std::uint8_t { Kept, Refused };
  // The document `text` holds, or nothing for text that is not one JSON
  // value (surrounded by white space, a byte order mark allowed at the
  // start, anything after a NUL byte past the value ignored), that nests deeper than MAX_DEPTH, or, if so asked, that
  // names a key twice within one object.
  static std::optional<Json> Parse(std::string_view text, RepeatedKeys keys = RepeatedKeys::Kept);
  static constexpr int MAX_DEPTH = 512;

  // Compact, or with members and items on lines of their own, `indent`
  // spaces deeper at each level.
  std::string Dump(int indent = -1) const;
  // `text` quoted and escaped; bytes that are not UTF-8 are written as
  // U+FFFD, so that what is written always reads back.
  static void WriteQuoted(std::string& out, std::string_view text);
  // `v` as Dump writes a floating point value (no quotes, "null" for what
  // is not finite).
  static void WriteFloat(std::string& out, double v);

 private:
  friend class JsonReader;
  void DumpTo(std::string& out, int indent, int depth) const;

  Type type_ = Type::Null;
  union {
    bool b;
    std::int64_t i;
    std::uint64_t u;
    double d;
  } number_{};
  std::string text_;
  std::vector<Json> items_;
  std::vector<Member> members_;
};

}  // namespace tf
