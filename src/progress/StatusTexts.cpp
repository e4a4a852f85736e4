// The store's and the gift calendar's status texts: "<index>-<status>|"
// per entry. Kept apart from the components so that the fuzzers can build
// them on their own.
#include <cstdint>
#include <string>

#include "progress/GiftController.h"
#include "progress/StoreController.h"

namespace tf {

namespace {
// A decimal number written as the game writes one: digits, no sign, no
// leading zero, within int.
bool ParseIndex(const std::string& s, int& out) {
  if (s.empty() || s.size() > 10 || (s.size() > 1 && s[0] == '0')) return false;
  long long v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v > INT32_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

// A slot's piece exactly as the game writes it: "<slot>-<0|1>".
bool ReadPiece(const std::string& piece, size_t slot, GiftStatus& status) {
  const std::string prefix = std::to_string(slot) + GiftController::SEPARATOR;
  if (piece.size() != prefix.size() + 1 || piece.compare(0, prefix.size(), prefix) != 0) return false;
  const char s = piece.back();
  if (s != '0' && s != '1') return false;
  status = s == '1' ? GiftStatus::Taken : GiftStatus::Available;
  return true;
}
}  // namespace

std::vector<std::pair<int, ItemStatus>> StoreController::ParseItems(const std::string& text) {
  // Only whole entries as the game writes them: "<index>-<0|1>|".
  std::vector<std::pair<int, ItemStatus>> out;
  size_t start = 0;
  for (size_t bar = text.find('|'); bar != std::string::npos; start = bar + 1, bar = text.find('|', start)) {
    const std::string piece = text.substr(start, bar - start);
    const size_t dash = piece.find('-');
    int index = 0;
    if (dash != std::string::npos && ParseIndex(piece.substr(0, dash), index) && piece.size() == dash + 2 &&
        (piece[dash + 1] == '0' || piece[dash + 1] == '1')) {
      out.emplace_back(index, piece[dash + 1] == '1' ? ItemStatus::Bought : ItemStatus::ForSale);
    }
  }
  return out;
}

std::string StoreController::ItemsText(const std::vector<std::pair<int, ItemStatus>>& entries) {
  std::string text;
  for (const auto& e : entries)
    text += std::to_string(e.first) + "-" + std::to_string(static_cast<int>(e.second)) + "|";
  return text;
}

std::vector<GiftStatus> GiftController::ParseGiftsMap(const std::string& text) {
  std::vector<GiftStatus> out;
  size_t start = 0;
  while (true) {
    const size_t bar = text.find(PIPE, start);
    const std::string piece = text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    GiftStatus status = GiftStatus::Available;
    if (!piece.empty() && !ReadPiece(piece, out.size(), status)) status = GiftStatus::Available;
    out.push_back(status);
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return out;
}

std::string GiftController::GiftsMapText(const std::vector<GiftStatus>& gifts) {
  std::string text;
  for (size_t i = 0; i < gifts.size(); ++i) {
    text += std::to_string(i) + SEPARATOR + std::to_string(static_cast<int>(gifts[i])) + PIPE;
  }
  return text;
}

}  // namespace tf
