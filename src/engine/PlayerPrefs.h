// The persistent preference store of ints and strings. Backends: memory
// (tests, headless runs without a file), a JSON file written through at
// every change (desktop), localStorage (browser).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/FileLayer.h"

namespace tf {

using PrefValue = std::variant<int, std::string>;
using PrefMap = std::map<std::string, PrefValue>;

class PrefsStore {
 public:
  virtual ~PrefsStore() = default;
  virtual const PrefMap& Values() const = 0;
  virtual void Set(const std::string& key, PrefValue value) = 0;
  // A text value; a store may keep it in the storage of the one it replaces.
  virtual void SetString(const std::string& key, const std::string& value) { Set(key, value); }
  virtual void Delete(const std::string& key) = 0;
  virtual void DeleteAll() = 0;
  // Changes between the two calls reach storage together, in one write.
  virtual void BeginBatch() {}
  virtual void EndBatch() {}
  // A write costs next to nothing (no file, no flush to disk): nothing needs
  // to be held back to spare the device.
  virtual bool WritesAreCheap() const { return false; }
};

class MemoryPrefs : public PrefsStore {
 public:
  MemoryPrefs() = default;
  explicit MemoryPrefs(PrefMap values) : values_(std::move(values)) { GiveTextsRoom(); }
  const PrefMap& Values() const override { return values_; }
  void Set(const std::string& key, PrefValue value) override { values_[key] = std::move(value); }
  // In place over an earlier text of the key: a save during a run allocates nothing.
  void SetString(const std::string& key, const std::string& value) override;
  void Delete(const std::string& key) override { values_.erase(key); }
  void DeleteAll() override { values_.clear(); }

 protected:
  // Each text value gets room to grow (records of counts grow by digits),
  // so that rewriting one during a run allocates nothing.
  void GiveTextsRoom();
  PrefMap values_;
};

// A store in memory that writes every change through to storage (a file, the
// browser's localStorage): after each change, or once at the end of a
// batch that holds changes. How it writes is the store's own (WriteAll).
class WriteThroughPrefs : public MemoryPrefs {
 public:
  using MemoryPrefs::MemoryPrefs;
  void Set(const std::string& key, PrefValue value) override;
  void SetString(const std::string& key, const std::string& value) override;
  void Delete(const std::string& key) override;
  void DeleteAll() override;
  void BeginBatch() override { ++batchDepth_; }
  void EndBatch() override;
  bool LastWriteFailed() const { return failing_; }

 protected:
  // Hands every value to storage now, or at the end of the open batch.
  void WriteThrough();
  // Whether this store may write at all (false once storage is another's, or
  // holds text that nothing may replace).
  virtual bool Writable() const { return true; }
  // Writes every value to storage, setting failing_.
  virtual void WriteAll() = 0;
  bool failing_ = false;  // the last write did not reach storage

 private:
  int batchDepth_ = 0;
  bool pending_ = false;  // changed inside a batch, not yet written
};

// The preference file: one JSON object, each key an integer or a string.
// Parses strictly: anything else is not a preference file.
std::optional<PrefMap> ParsePrefsText(const std::string& text);
std::string PrefsToText(const PrefMap& values);

// A JSON object read entry by entry: the entries the game can take, and a
// note of each it cannot (a value of another kind, a number past 32 bits, a
// key named twice). Nothing for text that is not a JSON object.
struct PrefsEntries {
  PrefMap values;
  std::vector<std::string> leftOut;  // e.g. "musicAudio": 1.5
};
std::optional<PrefsEntries> ReadPrefsEntries(const std::string& text);

// One JSON file, rewritten atomically at every change (a change that leaves
// the values as they are writes nothing). A file that is not a JSON object
// is set aside under a name ending in ".unreadable" and the store starts
// empty; one whose entries the game cannot all take is copied there as it
// was, and the store starts with every other entry. When the file cannot be
// written the values stay in memory and the write is tried again at the
// next change.
//
// One store per file: it holds a lock on "<file>.lock" for as long as it
// lives (the system drops it when the process ends, however it ends), and a
// second store on the same file is refused and touches nothing. Every write
// checks that the lock file is still the one held and takes it again when it
// has gone (removed with its folder, say); when another game has taken it
// meanwhile, this store writes no more.
//
// The path names a regular file or nothing yet. A symbolic link is followed
// and its target written; a directory, a device or a FIFO is refused and
// left as it is.
class FilePrefs : public WriteThroughPrefs {
 public:
  explicit FilePrefs(std::string path, std::shared_ptr<FileLayer> files = std::make_shared<FileLayer>());
  ~FilePrefs() override;
  FilePrefs(const FilePrefs&) = delete;
  FilePrefs& operator=(const FilePrefs&) = delete;

  // Why this store cannot be used at all (the game does not start on it).
  enum class Refusal { None, InUse, NotAFile };
  Refusal refusal() const { return refusal_; }
  // One line saying why, for the refusal.
  const std::string& refusalReason() const { return refusalReason_; }

  const std::string& path() const { return path_; }

 private:
  void Load();
  void Refuse(Refusal why, const std::string& reason);
  bool Writable() const override { return writable_; }
  void WriteAll() override;
  bool HoldsLock();
  std::string path_;  // as given, for messages
  std::string file_;  // where it leads, links followed: the file read and written
  std::shared_ptr<FileLayer> files_;
  bool writable_ = true;  // false when an unreadable file could not be set aside
  std::string stored_;    // the values the file holds, as this store writes them
  int lock_ = -1;
  Refusal refusal_ = Refusal::None;
  std::string refusalReason_;
};

// The default file: $XDG_DATA_HOME/tilefall/prefs.json, else
// ~/.local/share/tilefall/prefs.json.
std::string DefaultPrefsPath();

class PlayerPrefs {
 public:
  static void UseStore(std::unique_ptr<PrefsStore> store);
  static PrefsStore& Store();

  static void SetInt(const std::string& key, int value);
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetString(const std::string& key, const std::string& value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static void Save() {}  // every change is written at once

  // While one lives, every change waits and all reach storage in one atomic
  // write when the outermost ends: a purchase and its debit land together.
  class Batch {
   public:
    Batch() { Store().BeginBatch(); }
    ~Batch() { Store().EndBatch(); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
  };
};

}  // namespace tf
