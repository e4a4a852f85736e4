#include "backends/web/WebPrefs.h"

#include <emscripten.h>

#include <cstdlib>

#include "backends/web/WebPage.h"
#include "engine/TextOut.h"

namespace tf {

namespace {

// Each returns a malloc'd text, or null when the call threw (or the key is absent, for a read).
// clang-format off
EM_JS(char*, StorageGet, (const char* key, int* threw), {
  try {
    var v = window.localStorage.getItem(UTF8ToString(key));
    if (v === null) return 0;
    var n = lengthBytesUTF8(v) + 1;
    var p = _malloc(n);
    stringToUTF8(v, p, n);
    return p;
  } catch (e) {
    HEAP32[threw >> 2] = 1;
    return 0;
  }
});
// clang-format on

// clang-format off
EM_JS(int, StorageSet, (const char* key, const char* value), {
  try {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on

}  // namespace

WebPrefs::WebPrefs(std::string key) : key_(std::move(key)) {
  int threw = 0;
  char* text = StorageGet(key_.c_str(), &threw);
  if (threw) {
    Failed();
    return;
  }
  if (!text) return;
  const std::string stored(text);
  std::free(text);
  std::optional<PrefsEntries> entries = ReadPrefsEntries(stored);
  if (entries && entries->leftOut.empty()) {
    values_ = std::move(entries->values);
    GiveTextsRoom();
    return;
  }
  // The text as it was goes under a key of its own, never over an earlier one.
  std::string aside = key_ + ".unreadable";
  for (int n = 2;; ++n) {
    int failed = 0;
    char* taken = StorageGet(aside.c_str(), &failed);
    if (!taken) break;
    std::free(taken);
    aside = key_ + ".unreadable." + std::to_string(n);
  }
  const bool kept = StorageSet(aside.c_str(), stored.c_str()) != 0;
  if (!entries) {
    ErrorOut() << "tilefall: the stored preferences are unreadable; "
               << (kept ? "kept aside under " + aside : std::string("they could not be kept aside")) << "\n";
    return;
  }
  // One bad entry costs that entry: the others are used.
  values_ = std::move(entries->values);
  std::string named;
  for (const std::string& e : entries->leftOut) named += (named.empty() ? "" : ", ") + e;
  ErrorOut() << "tilefall: the stored preferences hold entries the game cannot read (" << named << "); using the others"
             << (kept ? ", the text as it was kept aside under " + aside : std::string(", in memory only")) << "\n";
  if (kept) {
    WriteThrough();
  } else {
    readOnly_ = true;  // the text could not be kept: nothing may replace it
  }
}

void WebPrefs::Failed() {
  failing_ = true;
  if (told_) return;
  told_ = true;
  ErrorOut() << "tilefall: this browser does not let the game store its progress\n";
  web::ShowNotice("storageRefused");
}

void WebPrefs::WriteAll() {
  if (StorageSet(key_.c_str(), PrefsToText(values_).c_str())) {
    failing_ = false;
  } else {
    Failed();
  }
}

namespace {
constexpr const char* kBestRunKey = "tilefall-best-run";
}  // namespace

bool StoreBestRun(const std::string& linkText) {
  return StorageSet(kBestRunKey, linkText.c_str()) != 0;
}

std::string StoredBestRun() {
  int threw = 0;
  char* text = StorageGet(kBestRunKey, &threw);
  if (!text) return "";
  std::string stored(text);
  std::free(text);
  return stored;
}

}  // namespace tf
