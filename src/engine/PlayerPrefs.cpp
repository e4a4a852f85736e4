/*
 * Keeps named integers and strings in a sorted map and, for a file-backed store, mirrors that map
 * to a JSON file. Loading resolves links, checks what the path names, takes the lock and only then
 * reads, keeping whatever entries it can use. A later change updates the map first and then passes
 * through WriteThrough, which drops it, defers it to the end of a batch, or calls WriteAll.
 * WriteAll compares the new text with the text last known to be stored and confirms the lock
 * before replacing the file. The static calls at the end forward to one process-wide current
 * store.
 */
#include "engine/PlayerPrefs.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "engine/Json.h"
#include "engine/TextOut.h"

namespace tf {

namespace {

// `v` written compactly, every object's keys in sorted order (what is named
// about a stored value reads the same however its keys were ordered), a
// key named twice as its last value.
void WriteSorted(std::string& out, const Json& v) {
  if (v.IsObject()) {
    // The map borrows keys and values from `v` instead of copying them, which holds because `v`
    // outlives the call. Assigning through operator[] is what lets a later duplicate win.
    std::map<std::string_view, const Json*> sorted;
    for (const Json::Member& m : v.Members()) sorted[m.first] = &m.second;
    out += '{';
    bool first = true;
    for (const auto& [key, value] : sorted) {
      if (!std::exchange(first, false)) out += ',';
      Json::WriteQuoted(out, key);
      out += ':';
      WriteSorted(out, *value);
    }
    out += '}';
  } else if (v.IsArray()) {
    out += '[';
    bool first = true;
    for (const Json& e : v.Items()) {
      if (!std::exchange(first, false)) out += ',';
      WriteSorted(out, e);
    }
    out += ']';
  } else {
    out += v.Dump();
  }
}

std::string Quoted(const std::string& text) {
  std::string out;
  Json::WriteQuoted(out, text);
  return out;
}

}  // namespace

std::optional<PrefMap> ParsePrefsText(const std::string& text) {
  const std::optional<Json> doc = Json::Parse(text, Json::RepeatedKeys::Refused);
  if (!doc || !doc->IsObject()) return std::nullopt;
  PrefMap values;
  for (const auto& [key, v] : doc->Members()) {
    if (v.IsString()) {
      values[key] = v.Text();
    } else if (std::int32_t n = 0; v.Int32(n)) {
      values[key] = n;
    } else {
      // One value of another kind rejects the whole text, whereas ReadPrefsEntries drops just that
      // entry.
      return std::nullopt;
    }
  }
  return values;
}

std::optional<PrefsEntries> ReadPrefsEntries(const std::string& text) {
  const std::optional<Json> doc = Json::Parse(text, Json::RepeatedKeys::Kept);
  if (!doc || !doc->IsObject()) return std::nullopt;
  // Counting comes before reading so that the first use of a repeated key is left out too. For
  // {"a":1,"a":2,"b":3} the result is b = 3 and one note, "a" (named 2 times), since both uses of
  // a write the same slot of leftOut.
  std::map<std::string, int> named;  // how often each key of the outer object appears
  for (const Json::Member& m : doc->Members()) ++named[m.first];
  // What is left out is named in the keys' sorted order.
  std::map<std::string, std::string> leftOut;
  PrefsEntries entries;
  for (const auto& [key, v] : doc->Members()) {
    const std::string quoted = Quoted(key);
    if (named[key] > 1) {
      leftOut[key] = quoted + " (named " + std::to_string(named[key]) + " times)";
    } else if (v.IsString()) {
      entries.values[key] = v.Text();
    } else if (std::int32_t n = 0; v.Int32(n)) {
      entries.values[key] = n;
    } else {
      std::string line = quoted + ": ";
      WriteSorted(line, v);
      leftOut[key] = std::move(line);
    }
  }
  for (auto& [key, line] : leftOut) entries.leftOut.push_back(std::move(line));
  return entries;
}

// Equal maps give identical text, which lets WriteAll detect an unchanged store by comparing
// strings.
std::string PrefsToText(const PrefMap& values) {
  Json doc = Json::Object();  // the map's sorted order
  for (const auto& [key, value] : values) {
    if (const int* i = std::get_if<int>(&value)) {
      doc.Set(key, *i);
    } else {
      doc.Set(key, std::get<std::string>(value));
    }
  }
  return doc.Dump(1) + "\n";
}

// All loading happens during construction, and failures are reported through state rather than
// thrown from here, so a caller has to look at refusal() before using the store.
FilePrefs::FilePrefs(std::string path, std::shared_ptr<FileLayer> files)
    : path_(std::move(path)), files_(std::move(files)) {
  Load();
}

FilePrefs::~FilePrefs() {
  if (lock_ >= 0) files_->Unlock(lock_);
}

// Clearing writable_ makes WriteThrough return early from then on; the store still answers from
// memory.
void FilePrefs::Refuse(Refusal why, const std::string& reason) {
  refusal_ = why;
  refusalReason_ = reason;
  writable_ = false;
}

namespace {
const char* KindName(FileLayer::Kind kind) {
  switch (kind) {
    case FileLayer::Kind::Directory: return "a directory";
    case FileLayer::Kind::Device: return "a device";
    case FileLayer::Kind::Fifo: return "a FIFO";
    case FileLayer::Kind::Socket: return "a socket";
    case FileLayer::Kind::LinkLoop: return "a loop of symbolic links";
    default: return "not a regular file";
  }
}
}  // namespace

void FilePrefs::Load() {
  // values_ is still empty here, so the baseline is the text of an empty map. With no file on
  // disk, a change that leaves the map empty therefore creates none.
  stored_ = PrefsToText(values_);
  file_ = FollowLinks(*files_, path_);
  // Only a regular file is ever read, set aside or replaced.
  const FileLayer::Kind kind = files_->KindOf(file_);
  if (kind != FileLayer::Kind::File && kind != FileLayer::Kind::Missing && kind != FileLayer::Kind::Unknown) {
    Refuse(Refusal::NotAFile, "the preference path " + path_ + " is " + KindName(kind) +
                                  ", not a file; nothing was changed (give --prefs a file name)");
    return;
  }
  // The lock is named after the resolved file, not the given path, so two links to one file
  // compete for the same lock.
  const std::string lockPath = file_ + ".lock";
  const bool folder = files_->MakeDirectories(DirectoryOf(file_));
  if (folder) lock_ = files_->Lock(lockPath);
  // errno is tested right after the Lock call, before anything else can change it. If the folder
  // could not be made, no lock was tried and errno says nothing about one, hence the check of
  // `folder` first.
  if (folder && lock_ < 0 && (errno == EWOULDBLOCK || errno == EAGAIN)) {
    Refuse(Refusal::InUse, "the preferences " + path_ + " are in use by another tilefall (it holds " + lockPath +
                               "); only one game at a time can run on them");
    return;
  }
  if (lock_ < 0) {
    // Without the lock another game could be writing the same file.
    ErrorOut() << "tilefall: cannot lock preferences " << path_ << " (" << files_->LastError()
               << "); running with preferences in memory only\n";
    writable_ = false;
  } else {
    // Done only while holding the lock, because without it a temporary could belong to another
    // game's write in progress.
    RemoveStaleTemporaries(*files_, file_);
  }
  std::string text;
  switch (files_->Read(file_, text)) {
    case FileLayer::ReadResult::Missing: return;
    case FileLayer::ReadResult::NotAFile:  // put there since it was looked at
      if (lock_ >= 0) files_->Unlock(lock_);
      // Resetting to -1 keeps the destructor from unlocking the same handle a second time.
      lock_ = -1;
      Refuse(Refusal::NotAFile, "the preference path " + path_ + " is not a regular file; nothing was changed");
      return;
    case FileLayer::ReadResult::Failed:
      // Never overwrite what could not be read.
      ErrorOut() << "tilefall: cannot read preferences " << path_ << " (" << files_->LastError()
                 << "); running with preferences in memory only\n";
      writable_ = false;
      return;
    case FileLayer::ReadResult::Ok: break;
  }
  std::optional<PrefsEntries> entries = ReadPrefsEntries(text);
  if (entries && entries->leftOut.empty()) {
    values_ = std::move(entries->values);
    GiveTextsRoom();
    stored_ = PrefsToText(values_);
    return;
  }
  std::string aside = file_ + ".unreadable";
  // Picks the first free name, so earlier copies survive: prefs.json.unreadable, then
  // prefs.json.2.unreadable, then prefs.json.3.unreadable.
  for (int n = 2; files_->Exists(aside); ++n) aside = file_ + "." + std::to_string(n) + ".unreadable";
  if (entries) {
    // One bad entry costs that entry: the rest are used, and the file as it
    // was is copied aside before anything replaces it.
    values_ = std::move(entries->values);
    std::string named;
    for (const std::string& e : entries->leftOut) named += (named.empty() ? "" : ", ") + e;
    if (!writable_) {
      ErrorOut() << "tilefall: preferences " << path_ << " hold entries the game cannot read (" << named
                 << "); using the others, in memory only\n";
    } else if (WriteFileAtomically(*files_, aside, text)) {
      ErrorOut() << "tilefall: preferences " << path_ << " hold entries the game cannot read (" << named
                 << "); using the others, the file as it was kept as " << aside << "\n";
      // Recording the old raw text as stored makes WriteAll see a difference, so the file is
      // rewritten at once without the entries left out. The copy aside must already have
      // succeeded, as this replaces the original.
      stored_ = text;
      WriteThrough();
    } else {
      ErrorOut() << "tilefall: preferences " << path_ << " hold entries the game cannot read (" << named
                 << ") and could not be copied to " << aside << " (" << files_->LastError()
                 << "); using the others, in memory only\n";
      writable_ = false;
    }
    return;
  }
  if (!writable_) {
    ErrorOut() << "tilefall: preferences " << path_
               << " are unreadable; starting with empty preferences in memory only\n";
    return;
  }
  // After the rename nothing is left at the path, and the first change that adds a value creates a
  // fresh file.
  if (files_->Rename(file_, aside)) {
    ErrorOut() << "tilefall: preferences " << path_ << " are unreadable; set aside as " << aside
               << ", starting with empty preferences\n";
  } else {
    ErrorOut() << "tilefall: preferences " << path_ << " are unreadable and could not be set aside as " << aside << " ("
               << files_->LastError() << "); running with preferences in memory only\n";
    writable_ = false;
  }
}

void WriteThroughPrefs::WriteThrough() {
  if (!Writable()) return;
  if (batchDepth_ > 0) {
    pending_ = true;
    return;
  }
  pending_ = false;
  WriteAll();
}

void WriteThroughPrefs::EndBatch() {
  // Batches nest: ending an inner one takes the depth from 2 to 1 and writes nothing, and only the
  // step to 0 flushes. The depth is already 0 when WriteThrough runs, so it does not defer again.
  // A call without a matching BeginBatch is ignored.
  if (batchDepth_ > 0 && --batchDepth_ == 0 && pending_) WriteThrough();
}

void WriteThroughPrefs::Set(const std::string& key, PrefValue value) {
  MemoryPrefs::Set(key, std::move(value));
  WriteThrough();
}

void WriteThroughPrefs::SetString(const std::string& key, const std::string& value) {
  MemoryPrefs::SetString(key, value);
  WriteThrough();
}

void WriteThroughPrefs::Delete(const std::string& key) {
  MemoryPrefs::Delete(key);
  WriteThrough();
}

void WriteThroughPrefs::DeleteAll() {
  MemoryPrefs::DeleteAll();
  WriteThrough();
}

void FilePrefs::WriteAll() {
  std::string text = PrefsToText(values_);
  if (text == stored_) {
    failing_ = false;  // the file already holds these values
    return;
  }
  // The folder is made before the lock is checked because the lock file lives in it, and both may
  // have been removed together.
  const bool folder = files_->MakeDirectories(DirectoryOf(file_));
  if (folder && !HoldsLock()) return;
  const bool ok = folder && WriteFileAtomically(*files_, file_, text);
  // stored_ advances only on success, so after a failure the texts still differ and the next
  // change tries again.
  if (ok) stored_ = std::move(text);
  // Only the first failure in a row is reported: three failed writes print one message, and a
  // success in between allows a new one.
  if (!ok && !failing_) {
    ErrorOut() << "tilefall: cannot write preferences " << path_ << " (" << files_->LastError()
               << "); keeping them in memory and trying again at the next change\n";
  }
  failing_ = !ok;
}

bool FilePrefs::HoldsLock() {
  const std::string lockPath = file_ + ".lock";
  if (lock_ >= 0 && files_->StillLocked(lock_, lockPath)) return true;
  // The old handle no longer matches the file at lockPath, so it is released before lock_ is
  // overwritten.
  if (lock_ >= 0) files_->Unlock(lock_);
  lock_ = files_->Lock(lockPath);
  if (lock_ >= 0) {
    ErrorOut() << "tilefall: the lock " << lockPath << " had gone; taken again\n";
    return true;
  }
  // Another game started on the file while it had no lock: it is that
  // game's now, and this one must not write over it.
  if (errno == EWOULDBLOCK || errno == EAGAIN) {
    ErrorOut() << "tilefall: the preferences " << path_ << " were taken by another tilefall (it holds " << lockPath
               << "); keeping this game's progress in memory only\n";
  } else {
    ErrorOut() << "tilefall: the lock " << lockPath << " had gone and cannot be taken again (" << files_->LastError()
               << "); keeping this game's progress in memory only\n";
  }
  // Nothing sets writable_ back to true, so this store stays in memory for the rest of its life.
  writable_ = false;
  return false;
}

void MemoryPrefs::GiveTextsRoom() {
  for (auto& entry : values_) {
    if (auto* text = std::get_if<std::string>(&entry.second)) text->reserve(128);
  }
}

void MemoryPrefs::SetString(const std::string& key, const std::string& value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    MemoryPrefs::Set(key, value);  // a store that writes through does so after this, once
    return;
  }
  if (auto* text = std::get_if<std::string>(&it->second)) {
    // Doubling leaves spare room: a 200-character value arriving in a capacity of 128 reserves at
    // least 400, and later values up to that length are copied in place.
    if (text->capacity() < value.size()) text->reserve(2 * value.size());
    *text = value;
  } else {
    it->second = value;
  }
}

std::string DefaultPrefsPath() {
  // A variable that is set but empty counts as unset. Without a usable HOME the path is relative
  // to the working directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/tilefall/prefs.json";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.local/share/tilefall/prefs.json";
}

namespace {
std::unique_ptr<PrefsStore>& Current() {
  // Built on first use, so Store() has something to return even before UseStore is called.
  static std::unique_ptr<PrefsStore> store = std::make_unique<MemoryPrefs>();
  return store;
}
}  // namespace

// The store must not be null, since Store() dereferences it. The previous store is destroyed here,
// so references obtained from it end, and changes still waiting in an open batch are not written.
// The new store was constructed while the old one still held its lock.
void PlayerPrefs::UseStore(std::unique_ptr<PrefsStore> store) {
  Current() = std::move(store);
}
PrefsStore& PlayerPrefs::Store() {
  return *Current();
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
  Store().Set(key, value);
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
  const auto& v = Store().Values();
  auto it = v.find(key);
  if (it == v.end()) return defaultValue;
  const int* i = std::get_if<int>(&it->second);
  // A key that holds a string gives the default; the text "5" is not converted to 5.
  return i ? *i : defaultValue;
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
  Store().SetString(key, value);
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  const auto& v = Store().Values();
  auto it = v.find(key);
  if (it == v.end()) return defaultValue;
  const std::string* s = std::get_if<std::string>(&it->second);
  return s ? *s : defaultValue;
}

bool PlayerPrefs::HasKey(const std::string& key) {
  // True for either kind of value, so GetInt can still return its default for a key reported here.
  return Store().Values().count(key) > 0;
}
void PlayerPrefs::DeleteKey(const std::string& key) {
  Store().Delete(key);
}
void PlayerPrefs::DeleteAll() {
  Store().DeleteAll();
}

}  // namespace tf
