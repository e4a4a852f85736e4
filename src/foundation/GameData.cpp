#include "foundation/GameData.h"

#include <charconv>
#include <limits>

#include "engine/Json.h"
#include "engine/PlayerPrefs.h"
#include "engine/TextOut.h"

namespace tf {

namespace {
// The shared record, made on first use.
std::optional<GameData> instance;
// A change SaveSoon held back, and when the last paced write was made.
bool savePending = false;
double lastPacedSave = -std::numeric_limits<double>::infinity();
std::string saveText;

void PacedSave(double now) {
  GameData::SaveValues();
  lastPacedSave = now;
}
}  // namespace

GameData& GameData::GetSerializedInstance() {
  if (!instance) {
    instance = GetInstance();
    saveText.reserve(128);  // the record's text is written here, in a run without allocating
  }
  return *instance;
}

void GameData::ResetForNewProcess() {
  instance.reset();
  savePending = false;
  lastPacedSave = -std::numeric_limits<double>::infinity();
}

void GameData::SaveValues() {
  savePending = false;
  if (!instance) return;
  instance->WriteJson(saveText);
  PlayerPrefs::SetString(KEY, saveText);
}

void GameData::SaveSoon(double now) {
  if (PlayerPrefs::Store().WritesAreCheap() || now - lastPacedSave >= SAVE_INTERVAL) {
    PacedSave(now);
  } else {
    savePending = true;
  }
}

void GameData::SavePending() {
  if (savePending) SaveValues();
}

void GameData::SaveIfDue(double now) {
  if (savePending && now - lastPacedSave >= SAVE_INTERVAL) PacedSave(now);
}

namespace {
// A count below zero (a hand-edited file) is read as none, and said so.
GameData WithSoundCounts(GameData d) {
  std::string held;
  auto sound = [&held](std::int32_t& count, const char* what) {
    if (count >= 0) return;
    held += std::string(held.empty() ? "" : ", ") + std::to_string(count) + " " + what;
    count = 0;
  };
  sound(d.maxScore, "as the best score");
  sound(d.lifeAmount, "lives");
  sound(d.jewelsAmount[0], "diamonds");
  sound(d.jewelsAmount[1], "rubies");
  if (!held.empty()) ErrorOut() << "tilefall: the saved progress holds " << held << "; reading each as 0\n";
  return d;
}
}  // namespace

namespace {
// Keeps a stored text that is not a record this game wrote, byte for byte,
// under a key of its own that no later one overwrites; the same text kept
// before keeps its key. Returns the key.
std::string KeepUnreadable(const std::string& text) {
  const std::string base = std::string(GameData::KEY) + ".unreadable";
  std::string key = base;
  for (int n = 2; PlayerPrefs::HasKey(key); ++n) {
    if (PlayerPrefs::GetString(key, "") == text) return key;
    key = base + "." + std::to_string(n);
  }
  PlayerPrefs::SetString(key, text);
  return key;
}
}  // namespace

GameData GameData::GetInstance() {
  const std::string text = PlayerPrefs::GetString(KEY, "");
  // The text and the marker reach storage together.
  PlayerPrefs::Batch together;
  PlayerPrefs::SetInt(INITIALIZED_KEY, 1);
  if (text.empty()) return GameData{};
  // A record that reads is the player's, with or without the marker (a
  // damaged marker must not cost the progress).
  if (auto parsed = FromJson(text)) return WithSoundCounts(*parsed);
  // Not a record this game wrote: the text is kept as it was before any
  // save can replace it, and what is sound of it is used.
  const std::string kept = KeepUnreadable(text);
  if (auto partly = ReadSoundMembers(text)) {
    ErrorOut() << "tilefall: the saved progress is partly unreadable; keeping what could be read, and the text as it "
                  "was under \""
               << kept << "\"\n";
    return WithSoundCounts(*partly);
  }
  ErrorOut() << "tilefall: the saved progress is unreadable; kept as it was under \"" << kept
             << "\", starting with a fresh record\n";
  return GameData{};
}

std::string GameData::ToJson() const {
  std::string text;
  WriteJson(text);
  return text;
}

void GameData::WriteJson(std::string& out) const {
  // Written by hand as Json::Dump writes it (compact, members in this
  // order), without its allocations.
  char buffer[128];
  char* at = buffer;
  auto put = [&at](const char* s) {
    while (*s) *at++ = *s++;
  };
  auto number = [&at](std::int32_t v) { at = std::to_chars(at, at + 12, v).ptr; };
  put("{\"skinIndex\":");
  number(skinIndex);
  put(",\"maxScore\":");
  number(maxScore);
  put(",\"lifeAmount\":");
  number(lifeAmount);
  put(",\"jewelsAmount\":[");
  number(jewelsAmount[0]);
  put(",");
  number(jewelsAmount[1]);
  put("]}");
  out.reserve(sizeof buffer);
  out.assign(buffer, at);
}

std::optional<GameData> GameData::FromJson(const std::string& text) {
  const std::optional<Json> j = Json::Parse(text, Json::RepeatedKeys::Refused);
  if (!j || !j->IsObject() || j->Members().size() != 4) return std::nullopt;
  GameData d;
  const char* names[] = {"skinIndex", "maxScore", "lifeAmount", "jewelsAmount"};
  for (size_t k = 0; k < 4; ++k) {
    if (j->Members()[k].first != names[k]) return std::nullopt;
  }
  const auto& m = j->Members();
  const Json& gems = m[3].second;
  if (!m[0].second.Int32(d.skinIndex) || !m[1].second.Int32(d.maxScore) || !m[2].second.Int32(d.lifeAmount) ||
      !gems.IsArray() || gems.Items().size() != 2 || !gems.Items()[0].Int32(d.jewelsAmount[0]) ||
      !gems.Items()[1].Int32(d.jewelsAmount[1])) {
    return std::nullopt;
  }
  return d;
}

std::optional<GameData> GameData::ReadSoundMembers(const std::string& text) {
  // A key named twice counts as its last value.
  const std::optional<Json> j = Json::Parse(text, Json::RepeatedKeys::Kept);
  if (!j || !j->IsObject()) return std::nullopt;
  GameData d;
  auto member = [&j](const char* name, std::int32_t& out) {
    if (const Json* v = j->Find(name)) v->Int32(out);
  };
  member("skinIndex", d.skinIndex);
  member("maxScore", d.maxScore);
  member("lifeAmount", d.lifeAmount);
  if (const Json* gems = j->Find("jewelsAmount"); gems && gems->IsArray()) {
    for (size_t i = 0; i < d.jewelsAmount.size() && i < gems->Items().size(); ++i) {
      gems->Items()[i].Int32(d.jewelsAmount[i]);
    }
  }
  return d;
}

}  // namespace tf
