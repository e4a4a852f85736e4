// The preference file as one game's store: writes only when the values
// change, no temporary file left behind.
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/Runner.h"
#include "platform/PlayerPrefs.h"

namespace tf::test {
namespace {

namespace fs = std::filesystem;

// Each test works in a directory of its own, named from the process id and the test's name, so
// test processes running side by side don't share a preference file.
class PrefsStore : public ::testing::Test {
 protected:
  PrefsStore() {
    dir = fs::temp_directory_path() / ("tilefall-store-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    // A parameterised test's name holds a slash, as in WriteNothing/SameInt, so the directory can
    // be two levels deep.
    fs::create_directories(dir);
    path = (dir / "prefs.json").string();
  }
  ~PrefsStore() override {
    // The store in use outlives a test, so a memory store takes its place before the directory
    // goes.
    PlayerPrefs::UseStore(std::make_unique<MemoryPrefs>());
    fs::remove_all(dir);
  }

  // The stream is a temporary, closed at the end of the statement, so the text is on file before
  // the next read.
  void WriteRaw(const std::string& p, const std::string& text) { std::ofstream(p) << text; }
  std::string ReadRaw(const std::string& p) const {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Every atomic write makes a new file: a new inode means a write was made.
  ino_t Inode() const {
    struct stat st {};
    // A missing file gives 0, so two missing files compare equal: check for 0 before relying on a
    // match.
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
  }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Plays a script through the whole game in this process, on this test's preference file. The
  // script file is removed afterwards, so Entries() doesn't list it.
  int Tilefall(std::vector<std::string> args, const std::string& script, std::string* err = nullptr) {
    const std::string scriptPath = (dir / "script.txt").string();
    std::ofstream(scriptPath) << script;
    args.insert(args.end(), {"--script", scriptPath, "--prefs", path});
    std::ostringstream out, errors;
    const int status = app::RunTilefall(args, out, errors);
    fs::remove(scriptPath);
    if (err) *err = errors.str();
    return status;
  }

  fs::path dir;
  std::string path;
};

// Counts the files the store opens for writing.
class CountingFiles : public FileLayer {
 public:
  // Counts the attempt, then opens the file as usual, so writes still reach the disk.
  int Open(const std::string& p) override {
    ++opened;
    return FileLayer::Open(p);
  }
  int opened = 0;
};

struct SameValuesCase {
  const char* name;
  std::function<void(FilePrefs&)> change;
  // GoogleTest finds this by argument lookup and shows the case's name in place of the object's
  // bytes.
  friend void PrintTo(const SameValuesCase& c, std::ostream* os) { *os << c.name; }
};

class SameValues : public PrefsStore, public ::testing::WithParamInterface<SameValuesCase> {};

TEST_P(SameValues, WriteNothing) {
  WriteRaw(path, "{\"lives\": 2, \"storeItems\": \"0-1|\"}");
  auto files = std::make_shared<CountingFiles>();
  FilePrefs prefs(path, files);
  const ino_t before = Inode();
  GetParam().change(prefs);
  // The count runs from the store's construction, so loading the file must not go through Open
  // either.
  EXPECT_EQ(files->opened, 0);
  EXPECT_EQ(Inode(), before);
  // Shows that the counter does see writes; otherwise the zero above would prove nothing.
  prefs.Set("lives", 3);  // a real change still is written
  EXPECT_EQ(files->opened, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SameValues,
    ::testing::Values(SameValuesCase{"SameInt", [](FilePrefs& p) { p.Set("lives", 2); }},
                      SameValuesCase{"SameString", [](FilePrefs& p) { p.Set("storeItems", std::string("0-1|")); }},
                      SameValuesCase{"MissingKeyDeleted", [](FilePrefs& p) { p.Delete("giftsMap"); }},
                      SameValuesCase{"BatchUndoingItself",
                                     [](FilePrefs& p) {
                                       // Lives go 2, 9, 2 and sfxAudio comes and goes, so at
                                       // EndBatch the values equal those on file: the net result
                                       // decides, not the number of calls.
                                       p.BeginBatch();
                                       p.Set("lives", 9);
                                       p.Set("sfxAudio", 0);
                                       p.Delete("sfxAudio");
                                       p.Set("lives", 2);
                                       p.EndBatch();
                                     }}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PrefsStore, AGameThatChangesNothingRewritesNothing) {
  ASSERT_EQ(Tilefall({"--headless", "--seed", "2"}, "wait 4\nquit\n"), 0);
  const ino_t first = Inode();
  // The first game must have made the file, or the comparison at the end would hold with no file
  // at all.
  ASSERT_NE(first, 0u);
  // Opening the menu's panels, pausing and resuming, quitting: nothing to store.
  const std::string script =
      "wait 4\n"
      "pause\nresume\n"
      "call MenuController.EnablePanel Settings\nwait 1\ncall MenuController.DisablePanel Settings\nwait 1\n"
      "pause\nwait 0.5\nresume\nquit\n";
  ASSERT_EQ(Tilefall({"--headless", "--seed", "2"}, script), 0);
  EXPECT_EQ(Inode(), first);
}

TEST_F(PrefsStore, ATemporaryFileLeftByAKilledWriteIsRemovedAtStartUp) {
  WriteRaw(path, "{\"lives\":2}");
  WriteRaw(path + ".tmp", "{\"li");  // killed half-way through a write
  // A neighbour with the same ending shows that only this store's own temporary file is removed.
  WriteRaw((dir / "other.json.tmp").string(), "not ours");
  FilePrefs prefs(path);
  EXPECT_EQ(std::get<int>(prefs.Values().at("lives")), 2);
  EXPECT_THAT(Entries(), ::testing::Contains("other.json.tmp"));
  EXPECT_THAT(Entries(), ::testing::Not(::testing::Contains("prefs.json.tmp")));
}

}  // namespace
}  // namespace tf::test
