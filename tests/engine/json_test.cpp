// The game's JSON against the library its files were written with before:
// the same documents accepted and refused, and every value written back
// byte for byte the same.
#include "engine/Json.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>

namespace tf::test {
namespace {

using Lib = nlohmann::ordered_json;

std::string LibDump(const Lib& v, int indent = -1) {
  return v.dump(indent, ' ', false, Lib::error_handler_t::replace);
}

TEST(Json, FloatsAreWrittenAsBefore) {
  // Powers of ten on both sides of the change to exponent notation, the ends of the double range,
  // floats widened to double, and NaN and the infinities, which JSON has no number for and the
  // library writes as null.
  const double cases[] = {0.0,
                          -0.0,
                          0.1,
                          -0.1,
                          1.0,
                          1.5,
                          -2.5e-7,
                          1e-4,
                          1e-5,
                          0.000123,
                          1e14,
                          1e15,
                          1e16,
                          123456789012345678.0,
                          999999999999999.9,
                          1e21,
                          1e100,
                          1e300,
                          5e-324,
                          2.2250738585072014e-308,
                          DBL_MAX,
                          DBL_MIN,
                          599.999999999783,
                          static_cast<double>(0.1f),
                          static_cast<double>(3.4028235e38f),
                          std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity()};
  for (const double v : cases) EXPECT_EQ(Json(v).Dump(), Lib(v).dump()) << v;
  // Grisu2 does not always find the shortest digits: every value, however
  // its bits fall, as the library wrote it.
  std::mt19937_64 random(7);
  for (int n = 0; n < 200000; ++n) {
    std::uint64_t bits = random();
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    // Even rounds keep the raw bit pattern, so any exponent can turn up. Odd rounds take a
    // quotient rounded to float, of the size a game would store: 1 over 3 becomes the double
    // 0.3333333432674408, whose digits show the float's rounding.
    if (n % 2) v = static_cast<float>(static_cast<double>(bits % 10000000) / static_cast<double>(1 + bits % 997));
    // Stops at the first difference. The bits are printed because both kinds of value can be
    // rebuilt from them, given whether the round was odd.
    ASSERT_EQ(Json(v).Dump(), Lib(v).dump()) << bits;
  }
}

TEST(Json, IntegersAndTextAreWrittenAsBefore) {
  const std::int64_t ints[] = {0, -1, 7, std::numeric_limits<std::int64_t>::min(),
                               std::numeric_limits<std::int64_t>::max()};
  for (const std::int64_t v : ints) EXPECT_EQ(Json(v).Dump(), Lib(v).dump());
  // Above the signed range, so it needs its own unsigned path: squeezed through a signed 64-bit
  // integer it would come out as -1.
  EXPECT_EQ(Json(std::numeric_limits<std::uint64_t>::max()).Dump(), "18446744073709551615");
  std::string controls;
  // Appended one by one because the first is the zero byte, where a string made from a plain
  // literal would end.
  for (int c = 0; c < 0x20; ++c) controls += static_cast<char>(c);
  const std::string texts[] = {"", controls, "\"quoted\" \\ / \x7f", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
                               // not UTF-8: each broken piece written as U+FFFD
                               "\xFF", "a\x80z", "\xC0\x80", "\xE2\x82", "\xE2\x82z", "\xED\xA0\x80",
                               "\xF4\x90\x80\x80", "\xF0\x9F\x98", "\xC3\xA9\xC3"};
  for (const std::string& t : texts) EXPECT_EQ(Json(t).Dump(), LibDump(Lib(t))) << t;
}

TEST(Json, DocumentsAreReadAndWrittenAsBefore) {
  // No verdict is listed, since the library decides which texts are valid; a new case is just one
  // more string. Those holding a zero byte give their length, or they would be cut off at it.
  const std::string docs[] = {
      "", " ", "null", "true", "false", "tru", "nul", "NaN", "Infinity", "1 2", "{} {}",
      // numbers
      "0", "-0", "01", "-", "+1", "1.", ".5", "1e", "1e+", "1E5", "1e-5", "-0.0", "0.1", "1e400", "-1e400", "1e-400",
      "123456789012345678", "18446744073709551615", "18446744073709551616", "-9223372036854775808",
      "-9223372036854775809", "[-]", "[1.5e+3,-2E-2]",
      // white space (a form feed or a vertical tab is none)
      " \t\r\n[ ]\n", "\f1", "\v1", "[1,2,]", "[1,2", "[,]",
      // objects
      "{}", "{ }", "{\"a\":1,}", "{\"a\" 1}", "{1:2}", "{\"a\":1,\"b\":[true,null,{\"c\":\"d\"}]}", "{\"a\":{}}",
      // strings and escapes
      "\"abc", "\"\\", "\"\\x\"", "\"a\tb\"", "\"\x7f\"", "\"\\/\\b\\f\\n\\r\\t\\\"\\\\\"", "\"\\u00e9\\u00E9\"",
      "\"\\u0000\"", "\"\\u001f\"", "\"\\uD83D\\uDE00\"", "\"\\uD83D\"", "\"\\uDE00\"", "\"\\uD83Dx\"",
      "\"\\uD83D\\u0041\"", "\"\\u12\"", "\"\\u12G4\"",
      // UTF-8 inside strings and out
      "\"\xE2\x82\xAC\"", "\"\xC0\x80\"", "\"\xED\xA0\x80\"", "\"\xF4\x90\x80\x80\"", "\"\xE2\x82\"", "\"\xFF\"",
      "\xE2\x82\xAC",
      // a byte order mark, whole or not
      "\xEF\xBB\xBF{}", "\xEF\xBB{}", " \xEF\xBB\xBF{}", std::string("[1]\0", 4), std::string("1 \0x", 4),
      std::string("[1,\0]", 5), std::string("\0", 1), std::string("\"a\0\"", 4),
      // the preference file and the progress record as the game writes them
      "{\n \"GameData\": "
      "\"{\\\"skinIndex\\\":0,\\\"maxScore\\\":0,\\\"lifeAmount\\\":0,\\\"jewelsAmount\\\":[452,96]}\","
      "\n \"musicAudio\": 1\n}\n"};
  for (const std::string& text : docs) {
    const std::optional<Json> ours = Json::Parse(text);
    // The null is the unused callback and the false turns exceptions off, so a refused text comes
    // back as a discarded value instead of ending the test.
    const Lib theirs = Lib::parse(text, nullptr, false);
    ASSERT_EQ(ours.has_value(), !theirs.is_discarded()) << text;
    // Both sides agree by now, so an empty result means both refused and there is nothing to write
    // back.
    if (!ours) continue;
    EXPECT_EQ(ours->Dump(), LibDump(theirs)) << text;
    EXPECT_EQ(ours->Dump(1), LibDump(theirs, 1)) << text;
  }
}

TEST(Json, RepeatedKeysAreRefusedOrTheLastCounts) {
  // The repeat sits at the top, in a nested object, and in an object within an array: the check
  // has to hold at each depth.
  for (const char* text : {"{\"a\":1,\"a\":2}", "{\"a\":1,\"b\":{\"c\":1,\"c\":2}}", "[{\"x\":0,\"x\":0}]"}) {
    EXPECT_FALSE(Json::Parse(text, Json::RepeatedKeys::Refused)) << text;
    EXPECT_TRUE(Json::Parse(text, Json::RepeatedKeys::Kept)) << text;
  }
  const std::optional<Json> doc = Json::Parse("{\"a\":1,\"b\":2,\"a\":3}");
  ASSERT_TRUE(doc);
  std::int32_t a = 0;
  ASSERT_TRUE(doc->Find("a") && doc->Find("a")->Int32(a));
  EXPECT_EQ(a, 3);
  // Both entries for "a" stay in the member list; only the look-up prefers the later one.
  EXPECT_EQ(doc->Members().size(), 3u);
  EXPECT_EQ(doc->Find("c"), nullptr);
}

TEST(Json, NestingIsBoundedAndNeverCrashes) {
  auto nested = [](int depth, char open, char close) {
    return std::string(static_cast<size_t>(depth), open) + std::string(static_cast<size_t>(depth), close);
  };
  EXPECT_TRUE(Json::Parse(nested(Json::MAX_DEPTH, '[', ']')));
  EXPECT_FALSE(Json::Parse(nested(Json::MAX_DEPTH + 1, '[', ']')));
  // The text is also unclosed, so refusal alone proves little; what counts is that a million
  // levels return at all instead of exhausting the stack.
  EXPECT_FALSE(Json::Parse(std::string(1000000, '[')));
  std::string objects;
  // Objects count towards the bound as arrays do. The text is well formed apart from its depth,
  // one level over the limit, so only the depth can get it refused.
  for (int n = 0; n < Json::MAX_DEPTH + 1; ++n) objects += "{\"a\":";
  EXPECT_FALSE(Json::Parse(objects + "1" + std::string(Json::MAX_DEPTH + 1, '}')));
}

TEST(Json, Int32TakesOnlyIntegersThatFit) {
  // For a refused row the value is 0, what the output starts with. The lowest int32 is written as
  // a subtraction because 2147483648 does not fit an int before the minus applies. "1.0" is
  // refused although whole, as it is written with a fraction.
  const struct {
    const char* text;
    bool fits;
    std::int32_t value;
  } cases[] = {{"2147483647", true, 2147483647},
               {"-2147483648", true, -2147483647 - 1},
               {"2147483648", false, 0},
               {"-2147483649", false, 0},
               {"18446744073709551615", false, 0},
               {"1.0", false, 0},
               {"\"1\"", false, 0},
               {"-0", true, 0}};
  for (const auto& c : cases) {
    const std::optional<Json> v = Json::Parse(c.text);
    ASSERT_TRUE(v) << c.text;
    std::int32_t out = 0;
    EXPECT_EQ(v->Int32(out), c.fits) << c.text;
    EXPECT_EQ(out, c.value) << c.text;
  }
}

}  // namespace
}  // namespace tf::test
