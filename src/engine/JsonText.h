// Reading stored JSON texts strictly: a text that names a key twice in one
// object would not be written back the same way, so it is no such text; an
// integer must fit the value it is read into.
#pragma once

#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace tf {

// The parsed document, or a discarded value for text that is not JSON or
// repeats a key within an object.
template <class Json>
Json ParseJsonWithoutRepeatedKeys(const std::string& text) {
  std::vector<std::set<std::string>> open;  // the keys of each object being read
  bool repeated = false;
  Json doc = Json::parse(
      text,
      [&](int, typename Json::parse_event_t event, Json& parsed) {
        switch (event) {
          case Json::parse_event_t::object_start: open.emplace_back(); break;
          case Json::parse_event_t::key:
            if (!open.empty() && !open.back().insert(parsed.template get<std::string>()).second) repeated = true;
            break;
          case Json::parse_event_t::object_end:
            if (!open.empty()) open.pop_back();
            break;
          default: break;
        }
        return true;
      },
      false);
  if (repeated) return Json(Json::value_t::discarded);
  return doc;
}

// A JSON integer that fits in 32 bits, as `out`.
template <class Json>
bool JsonInt32(const Json& v, std::int32_t& out) {
  if (!v.is_number_integer()) return false;
  if (v.is_number_unsigned() &&
      v.template get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
    return false;
  }
  const auto n = v.template get<std::int64_t>();
  if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max()) return false;
  out = static_cast<std::int32_t>(n);
  return true;
}

}  // namespace tf
