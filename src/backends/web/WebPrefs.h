// The preference store of the browser: the same JSON object as the desktop's
// file, under one localStorage key, written through at every change. Every
// access may throw (storage disabled, full, or refused): the game then goes
// on with the values in memory, the page says once that progress cannot be
// kept, and the write is tried again at the next change. A stored text that
// is not a JSON object is kept aside under a key of its own (numbered, never
// over an earlier one) and the store starts empty; one with entries the game
// cannot take is kept aside the same way and the others are used.
#pragma once

#include <string>

#include "engine/PlayerPrefs.h"

namespace tf {

class WebPrefs : public WriteThroughPrefs {
 public:
  explicit WebPrefs(std::string key = "tilefall");
  // localStorage keeps a write in the browser's memory: every gem is stored
  // as it comes, and a browser closed a moment later keeps it.
  bool WritesAreCheap() const override { return true; }

 private:
  bool Writable() const override { return !readOnly_; }
  void WriteAll() override;
  void Failed();
  std::string key_;
  bool told_ = false;  // the page has said that progress cannot be kept
  bool readOnly_ = false;
};

// The best run's recording, as link text, in the page's storage under a key
// of its own beside the preferences. A write the storage refuses (full or
// disabled) keeps nothing and changes nothing: the best run before stays,
// and the game goes on.
bool StoreBestRun(const std::string& linkText);
// The stored best run's link text, "" when there is none (or no storage).
std::string StoredBestRun();

}  // namespace tf
