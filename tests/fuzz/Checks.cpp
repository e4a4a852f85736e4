#include "fuzz/Checks.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "platform/PlayerPrefs.h"
#include "progress/DayMonth.h"
#include "progress/GameData.h"
#include "progress/GiftController.h"
#include "progress/StoreController.h"

namespace tf::fuzz {

namespace {

// The '|'-ended pieces of a text, without their bars.
std::vector<std::string> EndedPieces(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t bar = text.find('|'); bar != std::string::npos; start = bar + 1, bar = text.find('|', start)) {
    out.push_back(text.substr(start, bar - start));
  }
  return out;
}

// JSON values equal, object members in the same order.
bool SameDocument(const std::string& a, const std::string& b) {
  return nlohmann::ordered_json::parse(a, nullptr, false) == nlohmann::ordered_json::parse(b, nullptr, false);
}

std::string CheckGameData(const std::string& text) {
  const std::optional<GameData> read = GameData::FromJson(text);
  const std::optional<GameData> sound = GameData::ReadSoundMembers(text);
  if (!read) return "";
  if (!sound || sound->ToJson() != read->ToJson()) return "the lenient reading differs from the exact one";
  const std::string written = read->ToJson();
  if (!SameDocument(text, written)) return "accepted a record it writes back as " + written;
  const std::optional<GameData> again = GameData::FromJson(written);
  if (!again || again->ToJson() != written) return "cannot read back its own record " + written;
  return "";
}

std::string CheckStoreItems(const std::string& text) {
  const auto items = StoreController::ParseItems(text);
  // What it kept must be whole pieces of the text, in order, exactly as it
  // writes them; what it skipped is simply not written.
  size_t next = 0;
  for (const std::string& piece : EndedPieces(text)) {
    if (next < items.size() && piece + "|" == StoreController::ItemsText({items[next]})) ++next;
  }
  if (next != items.size()) return "accepted an entry it writes back differently: " + StoreController::ItemsText(items);
  if (StoreController::ParseItems(StoreController::ItemsText(items)) != items) return "cannot read back its own text";
  return "";
}

std::string CheckGiftsMap(const std::string& text) {
  const auto slots = GiftController::ParseGiftsMap(text);
  size_t pieces = 1;
  for (char c : text) pieces += c == '|';
  if (slots.size() != pieces) return "not one slot per piece";
  size_t start = 0;
  for (size_t i = 0; i < slots.size(); ++i) {
    const size_t bar = text.find('|', start);
    const std::string piece = text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    start = bar + 1;
    if (slots[i] == GiftStatus::Taken && piece != std::to_string(i) + "-1") return "slot " + std::to_string(i) + " taken from '" + piece + "'";
  }
  // Its own text reads back with one more slot (the piece after its last bar).
  auto grown = slots;
  grown.push_back(GiftStatus::Available);
  if (GiftController::ParseGiftsMap(GiftController::GiftsMapText(slots)) != grown) return "cannot read back its own text";
  return "";
}

std::string CheckDayMonth(const std::string& text) {
  using namespace std::chrono;
  for (const LocalDay today : {local_days{2026y / December / 23}, local_days{2028y / February / 28}, local_days{2027y / January / 1}}) {
    const std::optional<LocalDay> read = ParseDayMonth(text, today);
    if (!read) continue;
    if (FormatDayMonth(*read) != text) return "accepted a date it writes as " + FormatDayMonth(*read);
    if (*read > today || DaysBetween(*read, today) > 9 * 366) return "read a date ahead of today or years ago";
  }
  return "";
}

std::string CheckPrefsFile(const std::string& text) {
  const std::optional<PrefMap> read = ParsePrefsText(text);
  if (!read) return "";
  const std::string written = PrefsToText(*read);
  if (nlohmann::json::parse(text, nullptr, false) != nlohmann::json::parse(written, nullptr, false)) {
    return "accepted a file it writes back as " + written;
  }
  if (ParsePrefsText(written) != read) return "cannot read back its own file";
  return "";
}

}  // namespace

const std::vector<Target>& Targets() {
  static const std::vector<Target> targets = {{"game_data", CheckGameData},   {"store_items", CheckStoreItems},
                                              {"gifts_map", CheckGiftsMap},   {"day_month", CheckDayMonth},
                                              {"prefs_file", CheckPrefsFile}};
  return targets;
}

}  // namespace tf::fuzz
