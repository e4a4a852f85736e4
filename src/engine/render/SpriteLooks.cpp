/*
 * Keeps looks in two tables, one by exact name and one by prefix, and finds a sprite's look by
 * trying the exact name first, then the prefixes, then a plain default.
 */
#include "engine/render/SpriteLooks.h"

#include <unordered_map>
#include <utility>
#include <vector>

namespace tf {

namespace {
struct Library {
  std::unordered_map<std::string, SpriteLook> byName;
  std::vector<std::pair<std::string, SpriteLook>> byPrefix;
};
Library& Looks() {
  static Library library;
  return library;
}
}  // namespace

void SpriteLooks::Register(const std::string& spriteName, SpriteLook look) {
  Looks().byName[spriteName] = std::move(look);
}

void SpriteLooks::RegisterPrefix(const std::string& prefix, SpriteLook look) {
  for (auto& [p, l] : Looks().byPrefix) {
    if (p == prefix) {
      l = std::move(look);
      return;
    }
  }
  Looks().byPrefix.emplace_back(prefix, std::move(look));
}

const SpriteLook& SpriteLooks::Of(const std::string& spriteName) {
  static const SpriteLook plain;
  const Library& l = Looks();
  if (auto it = l.byName.find(spriteName); it != l.byName.end()) return it->second;
  // The prefix registered first wins, not the longest: with "a" before "ab", a sprite "abc" gets
  // the look of "a".
  for (const auto& [prefix, look] : l.byPrefix) {
    if (spriteName.compare(0, prefix.size(), prefix) == 0) return look;
  }
  return plain;
}

}  // namespace tf
