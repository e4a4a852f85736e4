/*
 * Runs each text through one reader and tests what came of it, giving back a message for the first
 * rule found broken. Readers of stored text are held to a round trip: what they accept is written
 * out, compared with the input, and read again. The script and command line checks test limits and
 * the form of refusals instead, and the JSON check compares the game's parser and writer with
 * nlohmann's. Targets() ties each check to a name, by which the fuzzer picks one and the corpus
 * test finds its folder.
 */
#include "fuzz/Checks.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>

#include "app/Options.h"
#include "app/Recording.h"
#include "app/Script.h"
#include "engine/Json.h"
#include "engine/PlayerPrefs.h"
#include "foundation/GameData.h"
#include "progress/DayMonth.h"
#include "progress/GiftController.h"
#include "progress/StoreController.h"

namespace tf::fuzz {

namespace {

// The '|'-ended pieces of a text, without their bars.
std::vector<std::string> EndedPieces(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  // For "1-2|3|4" the bars at 3 and 5 give "1-2" and "3". The tail "4" has no bar after it and is
  // dropped; two bars in a row give an empty piece.
  for (size_t bar = text.find('|'); bar != std::string::npos; start = bar + 1, bar = text.find('|', start)) {
    out.push_back(text.substr(start, bar - start));
  }
  return out;
}

// JSON values equal, object members in the same order.
bool SameDocument(const std::string& a, const std::string& b) {
  // Parsing without exceptions turns malformed text into a discarded value, which equals nothing,
  // not even another discarded one. Spacing does not count, and 1 equals 1.0.
  return nlohmann::ordered_json::parse(a, nullptr, false) == nlohmann::ordered_json::parse(b, nullptr, false);
}

std::string CheckGameData(const std::string& text) {
  const std::optional<GameData> read = GameData::FromJson(text);
  // Read before the refusal is looked at, so the lenient reader also meets the texts that the
  // exact one turns down.
  const std::optional<GameData> sound = GameData::ReadSoundMembers(text);
  if (!read) return "";
  // Whatever the exact reader accepts, the lenient one must accept too and with the same members,
  // compared through the JSON both write.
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
    // Walks the pieces once, moving on when a piece is just what the next kept item writes. With
    // pieces A, x, B and items A, B, next goes 1, 1, 2 and ends at the item count. Items out of
    // order, altered or taken from an unended tail leave it short. The bar is added because
    // EndedPieces cut it off.
    if (next < items.size() && piece + "|" == StoreController::ItemsText({items[next]})) ++next;
  }
  if (next != items.size()) return "accepted an entry it writes back differently: " + StoreController::ItemsText(items);
  if (StoreController::ParseItems(StoreController::ItemsText(items)) != items) return "cannot read back its own text";
  return "";
}

std::string CheckGiftsMap(const std::string& text) {
  const auto slots = GiftController::ParseGiftsMap(text);
  // One more piece than bars: an empty text is one piece, and "a|b|" is three, the last of them
  // empty.
  size_t pieces = 1;
  for (char c : text) pieces += c == '|';
  if (slots.size() != pieces) return "not one slot per piece";
  size_t start = 0;
  for (size_t i = 0; i < slots.size(); ++i) {
    const size_t bar = text.find('|', start);
    const std::string piece = text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    // After the last piece bar is npos, and adding 1 wraps start round to 0. That does no harm
    // because the slot count was checked against the pieces, so the loop ends there.
    start = bar + 1;
    // Slot 2 may be taken only by the exact piece "2-1"; "02-1" or "3-1" in that place is a fault.
    // Slots with another status are not compared with their pieces.
    if (slots[i] == GiftStatus::Taken && piece != std::to_string(i) + "-1")
      return "slot " + std::to_string(i) + " taken from '" + piece + "'";
  }
  // Its own text reads back with one more slot (the piece after its last bar).
  auto grown = slots;
  grown.push_back(GiftStatus::Available);
  if (GiftController::ParseGiftsMap(GiftController::GiftsMapText(slots)) != grown)
    return "cannot read back its own text";
  return "";
}

std::string CheckDayMonth(const std::string& text) {
  using namespace std::chrono;
  // Fixed days, so an input gives the same result whenever it is run: one late in a year, one the
  // day before a 29 February, and one on the first day of a year.
  for (const LocalDay today :
       {local_days{2026y / December / 23}, local_days{2028y / February / 28}, local_days{2027y / January / 1}}) {
    const std::optional<LocalDay> read = ParseDayMonth(text, today);
    if (!read) continue;
    if (FormatDayMonth(*read) != text) return "accepted a date it writes as " + FormatDayMonth(*read);
    // A day and month carry no year, so the reader has to choose one that is not ahead. On 1
    // January 2027 the 31st of December must be that of 2026. On 28 February 2028 the 29th is
    // still tomorrow, so the latest one allowed is that of 2024, 1460 days back and well within
    // the 3294 permitted here.
    if (*read > today || DaysBetween(*read, today) > 9 * 366) return "read a date ahead of today or years ago";
  }
  // The same text as a full date: read only as the game writes it.
  if (const std::optional<LocalDay> full = ParseFullDate(text); full && FormatFullDate(*full) != text) {
    return "accepted a full date it writes as " + FormatFullDate(*full);
  }
  return "";
}

std::string CheckPrefsFile(const std::string& text) {
  const std::optional<PrefMap> read = ParsePrefsText(text);
  // Read entry by entry, a file keeps what it can of itself, and a file of
  // the game's own loses nothing.
  const std::optional<PrefsEntries> entries = ReadPrefsEntries(text);
  // The strict reading sets the measure: when it succeeds, reading entry by entry must succeed as
  // well, leave nothing out and give the same values.
  if (read && (!entries || !entries->leftOut.empty() || entries->values != *read)) {
    return "entry by entry, a file of the game's own reads otherwise";
  }
  // Holds for damaged files too, where the strict reader refused the text. If the kept entries
  // cannot be parsed again, the empty optional differs from the map and counts as a fault.
  if (entries && ParsePrefsText(PrefsToText(entries->values)) != entries->values) {
    return "cannot read back the entries it kept";
  }
  if (!read) return "";
  const std::string written = PrefsToText(*read);
  // Plain json, not the ordered kind used by SameDocument, so a file whose members stand in
  // another order still passes.
  if (nlohmann::json::parse(text, nullptr, false) != nlohmann::json::parse(written, nullptr, false)) {
    return "accepted a file it writes back as " + written;
  }
  if (ParsePrefsText(written) != read) return "cannot read back its own file";
  return "";
}

int Depth(const nlohmann::ordered_json& v) {
  int deepest = 0;
  if (v.is_structured()) {
    // Takes the deepest child, then counts this level: a number is 0, [] is 1 and [[1],2] is 2.
    // For an object the loop visits the member values.
    for (const auto& e : v) deepest = std::max(deepest, Depth(e));
    ++deepest;
  }
  return deepest;
}

// The game's JSON against the library its files were written with before:
// the same texts accepted (short of a key named twice or a nesting deeper
// than the game reads), and written back the same, any text as a string.
std::string CheckJson(const std::string& text) {
  using Lib = nlohmann::ordered_json;
  // The input may hold bytes that are not UTF-8. With the replace handler the library writes a
  // replacement character for them, where its default would throw. An indent of -1 means all on
  // one line.
  auto dump = [](const Lib& v, int indent) { return v.dump(indent, ' ', false, Lib::error_handler_t::replace); };
  std::string quoted;
  Json::WriteQuoted(quoted, text);
  if (quoted != dump(Lib(text), -1)) return "writes the text as a string otherwise: " + quoted;
  const std::optional<Json> ours = Json::Parse(text, Json::RepeatedKeys::Refused);
  const Lib theirs = Lib::parse(text, nullptr, false);
  if (ours && theirs.is_discarded()) return "accepted what is not JSON";
  // A refusal is excused in two cases: the text is accepted once repeated keys are allowed, so a
  // repeated key was the reason, or it nests deeper than MAX_DEPTH. Depth comes last, when theirs
  // is known to be a document.
  if (!ours && !theirs.is_discarded() && !Json::Parse(text, Json::RepeatedKeys::Kept) &&
      Depth(theirs) <= Json::MAX_DEPTH) {
    return "refused a document";
  }
  // If ours holds a value here, theirs does too, as the other case has already returned. Both the
  // compact form and the one indented by 1 must agree to the byte.
  if (ours && (ours->Dump() != dump(theirs, -1) || ours->Dump(1) != dump(theirs, 1))) {
    return "writes a document otherwise: " + ours->Dump();
  }
  return "";
}

bool OneLine(const std::string& message) {
  // An empty message fails as well, so a refusal always has to say something.
  return !message.empty() && message.find('\n') == std::string::npos;
}

bool WithinPixels(float v) {
  return std::isfinite(v) && std::fabs(v) <= app::MAX_PIXEL;
}

std::string CheckScript(const std::string& text) {
  using app::CommandKind;
  const app::ScriptParse p = app::ParseScript(text);
  long lines = 1;
  for (char c : text) lines += c == '\n';
  if (p.error) {
    if (!p.commands.empty()) return "kept commands of a script it refused";
    const std::string& e = *p.error;
    // Position 7 is just past "script:", so this finds the colon that ends the line number: in
    // "script:12: message" it is at 9.
    const size_t colon = e.find(':', 7);
    if (e.rfind("script:", 0) != 0 || colon == std::string::npos || !OneLine(e))
      return "not a one-line script:LINE: message: " + e;
    // Reads the digits after the prefix and stops at the colon. With no digits it gives 0, which
    // the range test below refuses.
    const long line = std::strtol(e.c_str() + 7, nullptr, 10);
    if (line < 1 || line > lines) return "names a line the script does not have: " + e;
    return "";
  }
  int last = 0;
  for (const app::Command& c : p.commands) {
    // Line numbers must rise strictly from 1, which also rules out two commands from one line.
    if (c.line <= last || c.line > lines) return "a command out of the script's line order";
    last = c.line;
    switch (c.kind) {
      case CommandKind::Wait:
        // Written as the negation of the valid range so that a NaN, for which every comparison is
        // false, is reported too. Zero is allowed here but not as the time limit of a wait-until.
        if (!(c.seconds >= 0 && c.seconds <= app::MAX_SECONDS)) return "a wait past the limits";
        break;
      case CommandKind::WaitUntil:
        if (!(c.seconds > 0 && c.seconds <= app::MAX_SECONDS)) return "a wait-until time limit past the limits";
        if (c.text != "Waiting" && c.text != "Alive" && c.text != "Jumping" && c.text != "Dead")
          return "an unknown state";
        break;
      case CommandKind::Touch:
      case CommandKind::Click:
        if (!WithinPixels(c.x) || !WithinPixels(c.y)) return "a position past the limits";
        break;
      case CommandKind::Platform:
        // The loop variable refers into p.commands, so comparing addresses tells whether this is
        // the first command, whatever it contains.
        if (&c != &p.commands.front()) return "a platform after the first command";
        break;
      case CommandKind::Call:
        // The flag and the argument must agree: a flag with empty text and a text without the flag
        // are both faults.
        if (c.text.find('.') == std::string::npos || c.hasArgument != !c.argument.empty())
          return "a call without Class.Operation";
        break;
      default: break;
    }
  }
  return "";
}

// The input is the arguments, each ended by a NUL.
std::string CheckCommandLine(const std::string& text) {
  std::vector<std::string> args;
  size_t start = 0;
  for (size_t nul = text.find('\0'); nul != std::string::npos; start = nul + 1, nul = text.find('\0', start)) {
    args.push_back(text.substr(start, nul - start));
  }
  // A last argument without its NUL still counts, so "a\0b" and "a\0b\0" both give two. A lone NUL
  // gives one empty argument, and an empty input gives none.
  if (start < text.size()) args.push_back(text.substr(start));
  const app::ParseResult r = app::ParseOptions(args);
  if (!r.options) return OneLine(r.error) ? "" : "refused without one line saying why: " + r.error;
  const app::Options& o = *r.options;
  // The limits left unset are skipped, while the window size further down always has a value and
  // is always tested.
  if (o.dt && !(*o.dt >= app::MIN_TIME_STEP && *o.dt <= app::MAX_TIME_STEP)) return "a time step past the limits";
  if (o.seconds && !(*o.seconds > 0 && *o.seconds <= app::MAX_SECONDS)) return "a run past the limits";
  if (o.frames && !(*o.frames >= 1 && *o.frames <= app::MAX_FRAMES)) return "a number of frames past the limits";
  if (o.width < 16 || o.width > 16384 || o.height < 16 || o.height > 16384) return "a window size past the limits";
  return "";
}

// A recording: read, written again and read back, it is what was read; a
// refusal is one line. The checksum is put right first as well (else almost
// every change the fuzzer makes stops there), so that the reader of the
// header and the frames is fuzzed too.
std::string CheckRecordingOnce(const std::string& text) {
  const app::RecordingRead read = app::ReadRecording(text);
  if (!read.recording) return OneLine(read.error) ? "" : "refused without one line saying why: " + read.error;
  const app::RecordingRead again = app::ReadRecording(app::EncodeRecording(*read.recording));
  if (!again.recording) return "cannot read back what it wrote: " + again.error;
  // Compares the recordings as read, not their bytes.
  if (!(*again.recording == *read.recording)) return "what it wrote reads back differently";
  return "";
}

std::string CheckRecording(const std::string& text) {
  if (std::string fault = CheckRecordingOnce(text); !fault.empty()) return fault;
  // Fewer than eight bytes leave less than four in front of the checksum, so there is nothing
  // worth putting right.
  if (text.size() < 8) return "";
  std::string fixed = text.substr(0, text.size() - 4);
  const std::uint32_t crc = app::Crc32(reinterpret_cast<const std::uint8_t*>(fixed.data()), fixed.size());
  // The last four bytes are replaced by the checksum of all before them, lowest byte first:
  // 0x12345678 is appended as 78 56 34 12.
  for (int i = 0; i < 4; ++i) fixed.push_back(static_cast<char>((crc >> (8 * i)) & 0xFF));
  return CheckRecordingOnce(fixed);
}

}  // namespace

const std::vector<Target>& Targets() {
  // Built on the first call and kept to the end of the program, so the reference and the names
  // stay valid for callers.
  static const std::vector<Target> targets = {
      {"game_data", CheckGameData},       {"store_items", CheckStoreItems}, {"gifts_map", CheckGiftsMap},
      {"day_month", CheckDayMonth},       {"prefs_file", CheckPrefsFile},   {"script", CheckScript},
      {"command_line", CheckCommandLine}, {"recording", CheckRecording},    {"json", CheckJson}};
  return targets;
}

}  // namespace tf::fuzz
