// The preference file: write-through, the unreadable-file rule, and writes
// that fail at any step.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/PlayerPrefs.h"
#include "support/CerrCapture.h"

namespace tf::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Checks what FilePrefs leaves on disk, by writing raw text into a fresh folder, opening a store
// on it and reading back both the store's values and the file's bytes. The parameterised tests
// feed it damaged texts and file layers that fail at a chosen step, while CerrCapture collects the
// warnings so that their number and wording can be checked. A store keeps its file locked while it
// lives, so tests that open the same path twice end the first store before the second begins.
class PrefsFile : public ::testing::Test {
 protected:
  PrefsFile() {
    dir = fs::temp_directory_path() / ("tilefall-prefs-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = (dir / "prefs.json").string();
  }
  ~PrefsFile() override { fs::remove_all(dir); }

  void WriteRaw(const std::string& text) { std::ofstream(path) << text; }
  std::string ReadRaw(const std::string& p) const {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  fs::path dir;
  std::string path;
};

TEST_F(PrefsFile, EveryChangeIsOnDiskAndReadBack) {
  {
    // The inner scope ends this store, and its lock, before the next one opens the file, so the
    // values can only come from disk.
    FilePrefs prefs(path);
    prefs.Set("GameData", std::string("{\"lives\":2}"));
    prefs.Set("sfxAudio", 0);
  }
  FilePrefs again(path);
  EXPECT_EQ(std::get<std::string>(again.Values().at("GameData")), "{\"lives\":2}");
  EXPECT_EQ(std::get<int>(again.Values().at("sfxAudio")), 0);
  // The parser gives an optional; an unreadable text yields an empty one, which equals no map.
  EXPECT_EQ(ParsePrefsText(ReadRaw(path)), again.Values());
}

TEST_F(PrefsFile, ABatchReachesTheFileInOneWriteWhenTheOutermostEnds) {
  PlayerPrefs::UseStore(std::make_unique<FilePrefs>(path));
  PlayerPrefs::SetInt("kept", 1);
  {
    PlayerPrefs::Batch outer;
    PlayerPrefs::SetString("storeItems", "0-1|6-1|");
    {
      // Ending this batch must not write, since the outer one is still open; the check below finds
      // only the old key.
      PlayerPrefs::Batch inner;
      PlayerPrefs::SetString("GameData", "{}");
    }
    PlayerPrefs::DeleteKey("kept");
    // Nothing of the batch on disk yet: a crash here loses all of it or none.
    EXPECT_EQ(ParsePrefsText(ReadRaw(path)), (PrefMap{{"kept", 1}}));
  }
  // The delete was part of the batch too, so "kept" has gone in the same write that brought the
  // two new keys.
  EXPECT_EQ(ParsePrefsText(ReadRaw(path)),
            (PrefMap{{"GameData", std::string("{}")}, {"storeItems", std::string("0-1|6-1|")}}));
  // Lets go of the file store before the fixture removes its folder.
  PlayerPrefs::UseStore(std::make_unique<MemoryPrefs>());
}

TEST_F(PrefsFile, MissingDirectoryIsCreated) {
  // Two levels are missing, so making only the last folder would not be enough.
  path = (dir / "deeper" / "tilefall" / "prefs.json").string();
  FilePrefs prefs(path);
  prefs.Set("musicAudio", 1);
  EXPECT_TRUE(fs::exists(path));
}

class Unreadable : public PrefsFile, public ::testing::WithParamInterface<const char*> {};

TEST_P(Unreadable, IsSetAsideUnchangedAndTheStoreStartsEmpty) {
  const std::string text = GetParam();
  WriteRaw(text);
  CerrCapture capture;
  FilePrefs prefs(path);
  const std::string err = capture.Text();
  EXPECT_TRUE(prefs.Values().empty());
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(ReadRaw(path + ".unreadable"), text);
  EXPECT_THAT(err, HasSubstr(path));
  EXPECT_THAT(err, HasSubstr(path + ".unreadable"));
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
}

// These texts are either not JSON or, like the list and the bare string, JSON without an object at
// the top. NaN is no JSON value, so the last text is set aside whole although its first entry is
// sound.
INSTANTIATE_TEST_SUITE_P(Texts, Unreadable,
                         ::testing::Values("", "not json", "[1,2]", "{\"a\":\"x\"", "\"text\"", "{\"a\":1,}",
                                           "{\"lives\":2,\"sfxAudio\":NaN}"));

struct BadEntryCase {
  const char* name;
  const char* text;
  PrefMap used;         // what the game goes on with
  const char* leftOut;  // how the line names what it left out
  friend void PrintTo(const BadEntryCase& c, std::ostream* os) { *os << c.name; }
};

class BadEntries : public PrefsFile, public ::testing::WithParamInterface<BadEntryCase> {};

TEST_P(BadEntries, CostOnlyThemselvesAndTheFileIsCopiedAsItWas) {
  const BadEntryCase& c = GetParam();
  WriteRaw(c.text);
  CerrCapture capture;
  // Held in an optional so that the test can end the store, and free its lock, before opening the
  // path again.
  std::optional<FilePrefs> prefs(std::in_place, path);
  const std::string err = capture.Text();
  EXPECT_EQ(prefs->Values(), c.used);
  EXPECT_EQ(ReadRaw(path + ".unreadable"), c.text);  // byte for byte
  EXPECT_EQ(ParsePrefsText(ReadRaw(path)), c.used);  // the file now holds what the game uses
  EXPECT_THAT(err, HasSubstr(path + ".unreadable"));
  EXPECT_THAT(err, HasSubstr(c.leftOut));
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  // A later start finds a sound file: nothing more is set aside.
  prefs.reset();
  FilePrefs again(path);
  EXPECT_EQ(again.Values(), c.used);
  // The name a second set-aside file would get; its absence shows that the rewritten file was
  // accepted as it is.
  EXPECT_FALSE(fs::exists(path + ".2.unreadable"));
}

const char* const RECORD = R"({"skinIndex":0,"maxScore":3,"lifeAmount":1,"jewelsAmount":[9,2]})";

// An entry counts only if it is a string or an integer that fits in 32 bits. 4294967296 is 2 to
// the 32nd, and -2147483649 lies one below the smallest int, while -2147483648 just fits; it is
// spelled -2147483647 - 1 because the literal 2147483648 does not fit an int. A repeated key loses
// both values, as neither can be preferred. 1e0 is a whole number but is written as a floating
// one, so it is left out and named as 1.0.
INSTANTIATE_TEST_SUITE_P(
    Texts, BadEntries,
    ::testing::Values(
        BadEntryCase{"Fraction",
                     R"({"GameData":"x","musicAudio":1.5,"lives":2})",
                     {{"GameData", std::string("x")}, {"lives", 2}},
                     "\"musicAudio\": 1.5"},
        BadEntryCase{"PastThirtyTwoBits",
                     R"({"a":4294967296,"b":-2147483649,"c":-2147483648})",
                     {{"c", -2147483647 - 1}},
                     "\"a\": 4294967296, \"b\": -2147483649"},
        BadEntryCase{"RepeatedKey",
                     R"({"sfxAudio":1,"sfxAudio":0,"GameData":"x"})",
                     {{"GameData", std::string("x")}},
                     "\"sfxAudio\" (named 2 times)"},
        BadEntryCase{"OtherKinds",
                     R"({"a":true,"b":null,"c":{"d":1},"e":[1],"f":"kept"})",
                     {{"f", std::string("kept")}},
                     "\"a\": true, \"b\": null, \"c\": {\"d\":1}, \"e\": [1]"},
        // Named in the keys' sorted order, nested objects too, however the file ordered them.
        BadEntryCase{"OutOfOrder",
                     R"({"z":true,"c":{"y":1,"x":[{"b":2,"a":1}]},"a":null,"f":"kept"})",
                     {{"f", std::string("kept")}},
                     "\"a\": null, \"c\": {\"x\":[{\"a\":1,\"b\":2}],\"y\":1}, \"z\": true"},
        BadEntryCase{
            "DamagedMarkerBesideARecord",
            R"({"GameDataInitialized":1e0,"GameData":"{\"skinIndex\":0,\"maxScore\":3,\"lifeAmount\":1,\"jewelsAmount\":[9,2]}"})",
            {{"GameData", std::string(RECORD)}},
            "\"GameDataInitialized\": 1.0"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PrefsFile, ASecondUnreadableFileDoesNotOverwriteTheFirst) {
  WriteRaw("first");
  CerrCapture capture;
  { FilePrefs prefs(path); }
  WriteRaw("second");
  { FilePrefs prefs(path); }
  // The first copy keeps its name, and the second takes the next free one with a number in it.
  EXPECT_EQ(ReadRaw(path + ".unreadable"), "first");
  EXPECT_EQ(ReadRaw(path + ".2.unreadable"), "second");
}

// A file layer whose step number `failAt` fails (0 = none).
class FailingFiles : public FileLayer {
 public:
  enum class Step { None, Open, Write, Flush, Close, Rename };
  Step failAt = Step::None;
  // The comma expression sets errno as a failed system call would and yields -1; the real open is
  // not reached, so no file is made.
  int Open(const std::string& p) override { return failAt == Step::Open ? (errno = EACCES, -1) : FileLayer::Open(p); }
  bool Write(int fd, const std::string& d) override {
    // A torn write: half the data reaches the temporary file.
    if (failAt == Step::Write) return FileLayer::Write(fd, d.substr(0, d.size() / 2)) && (errno = ENOSPC, false);
    return FileLayer::Write(fd, d);
  }
  bool Flush(int fd) override { return failAt == Step::Flush ? (errno = EIO, false) : FileLayer::Flush(fd); }
  bool Close(int fd) override {
    // The descriptor is really closed even when a failure is to be reported, so the test leaks
    // none.
    const bool ok = FileLayer::Close(fd);
    return failAt == Step::Close ? (errno = EIO, false) : ok;
  }
  bool Rename(const std::string& a, const std::string& b) override {
    return failAt == Step::Rename ? (errno = EXDEV, false) : FileLayer::Rename(a, b);
  }
};

std::string StepName(const ::testing::TestParamInfo<FailingFiles::Step>& info) {
  // Indexed by the enum's value, so the order has to follow the declaration of Step.
  static const char* const names[] = {"None", "Open", "Write", "Flush", "Close", "Rename"};
  return names[static_cast<int>(info.param)];
}

class FailedWrite : public PrefsFile, public ::testing::WithParamInterface<FailingFiles::Step> {};

TEST_P(FailedWrite, LeavesTheOldFileAndRetriesAtTheNextChange) {
  auto files = std::make_shared<FailingFiles>();
  FilePrefs prefs(path, files);
  // Written while no step fails, which gives the old file that the failures must leave alone.
  prefs.Set("lives", 3);
  const std::string before = ReadRaw(path);

  // The store shares this object, so the change takes effect at its next write.
  files->failAt = GetParam();
  std::string err;
  {
    CerrCapture capture;
    prefs.Set("lives", 4);
    prefs.Set("lives", 5);  // a second failure in a row says nothing more
    err = capture.Text();
  }
  EXPECT_EQ(ReadRaw(path), before);
  for (const auto& e : fs::directory_iterator(dir)) {  // no temporary file left
    // The lock file may stay, because the store is still alive.
    EXPECT_THAT(e.path().filename().string(), ::testing::AnyOf("prefs.json", "prefs.json.lock"));
  }
  EXPECT_TRUE(prefs.LastWriteFailed());
  // Two failed writes, one line.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
  EXPECT_EQ(std::get<int>(prefs.Values().at("lives")), 5);  // the game goes on with memory

  files->failAt = FailingFiles::Step::None;
  // A write stores all the values, so changing another key also brings lives 5, which had been in
  // memory only, to disk.
  prefs.Set("sfxAudio", 1);
  EXPECT_FALSE(prefs.LastWriteFailed());
  EXPECT_EQ(std::get<int>(ParsePrefsText(ReadRaw(path)).value().at("lives")), 5);
}

INSTANTIATE_TEST_SUITE_P(Steps, FailedWrite,
                         ::testing::Values(FailingFiles::Step::Open, FailingFiles::Step::Write,
                                           FailingFiles::Step::Flush, FailingFiles::Step::Close,
                                           FailingFiles::Step::Rename),
                         StepName);

// A file that is there but cannot be read (no permission, an I/O error).
class UnreadableFiles : public FileLayer {
 public:
  // Fails without touching the text, which differs from a file that was read and found damaged:
  // here the contents are unknown.
  ReadResult Read(const std::string&, std::string&) override {
    errno = EACCES;
    return ReadResult::Failed;
  }
  int Open(const std::string& p) override {
    ++opened;
    return FileLayer::Open(p);
  }
  int opened = 0;
};

TEST_F(PrefsFile, AFileThatCannotBeReadIsNeverWrittenOver) {
  WriteRaw("{\"GameData\":\"the player's\"}");
  auto files = std::make_shared<UnreadableFiles>();
  CerrCapture capture;
  FilePrefs prefs(path, files);
  prefs.Set("GameDataInitialized", 1);  // the first change of a start
  prefs.Set("lives", 2);
  // Not even a temporary file was opened, so both changes stayed in memory.
  EXPECT_EQ(files->opened, 0);
  EXPECT_EQ(ReadRaw(path), "{\"GameData\":\"the player's\"}");
  EXPECT_THAT(capture.Text(), HasSubstr("in memory only"));
}

TEST(PlayerPrefsApi, TypedReadsFallBackToTheDefault) {
  PlayerPrefs::UseStore(std::make_unique<MemoryPrefs>());
  PlayerPrefs::SetString("name", "x");
  PlayerPrefs::SetInt("n", 7);
  // A value of the other type is treated like a missing one: "x" is not turned into a number, nor
  // 7 into text.
  EXPECT_EQ(PlayerPrefs::GetInt("name", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("n", "d"), "d");
  EXPECT_EQ(PlayerPrefs::GetInt("n"), 7);
  EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
  PlayerPrefs::DeleteKey("n");
  EXPECT_FALSE(PlayerPrefs::HasKey("n"));
}

}  // namespace
}  // namespace tf::test
