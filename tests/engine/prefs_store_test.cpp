// The preference file as one game's store: writes only when the values
// change, no temporary file left behind, one game at a time, and only ever
// a regular file.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <thread>

#include "app/Runner.h"
#include "engine/PlayerPrefs.h"
#include "foundation/GameData.h"
#include "support/CerrCapture.h"
#include "support/UnderNode.h"
namespace tf::test {
namespace {

namespace fs = std::filesystem;

// Checks FilePrefs against a real folder that the fixture makes afresh, named after the process
// and the running test so that parallel runs do not meet. Tests change values through a store,
// through PlayerPrefs or by running the game with a script, then judge the result by the file's
// inode, its bytes and the names left in the folder. File layers derived from FileLayer count or
// record calls before passing them on. A live store holds the lock, so the tests depend on when
// stores are destroyed.
class PrefsStore : public ::testing::Test {
 protected:
  PrefsStore() {
    dir = fs::temp_directory_path() / ("tilefall-store-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = (dir / "prefs.json").string();
  }
  ~PrefsStore() override {
    // PlayerPrefs outlives the test, so it is given a memory store before the folder goes;
    // otherwise a file store set by a test would still point into a removed folder.
    PlayerPrefs::UseStore(std::make_unique<MemoryPrefs>());
    fs::remove_all(dir);
  }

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
    // A missing file gives 0, so two missing files would compare equal; a test that compares
    // inodes needs to know that the first one was real.
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
  }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // Directory iteration has no fixed order, and the exact lists in the tests need one.
    std::sort(names.begin(), names.end());
    return names;
  }
  // Runs the game in this process on the fixture's store. The script is written into the same
  // folder and removed after the run, so that Entries shows only what the store and the test put
  // there. A test passes err when it needs the game's error text; the return value is the exit
  // status.
  int Tilefall(std::vector<std::string> args, const std::string& script, std::string* err = nullptr) {
    const std::string scriptPath = (dir / "script.txt").string();
    std::ofstream(scriptPath) << script;
    args.insert(args.end(), {"--script", scriptPath, "--prefs", path});
    tf::StringOut out, errors;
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
  // Counts before the call is passed on, so an attempt that fails to open is counted too.
  int Open(const std::string& p) override {
    ++opened;
    return FileLayer::Open(p);
  }
  int opened = 0;
};

struct SameValuesCase {
  const char* name;
  std::function<void(FilePrefs&)> change;
  // Makes a failing case print its name rather than the raw bytes of the struct.
  friend void PrintTo(const SameValuesCase& c, std::ostream* os) { *os << c.name; }
};

class SameValues : public PrefsStore, public ::testing::WithParamInterface<SameValuesCase> {};

TEST_P(SameValues, WriteNothing) {
  WriteRaw(path, "{\"lives\": 2, \"storeItems\": \"0-1|\"}");
  auto files = std::make_shared<CountingFiles>();
  FilePrefs prefs(path, files);
  // Taken once the store has loaded the file, so that only the change under test can alter it.
  const ino_t before = Inode();
  GetParam().change(prefs);
  // Two independent signs that nothing was written: no file opened for writing, and the same file
  // still under the name.
  EXPECT_EQ(files->opened, 0);
  EXPECT_EQ(Inode(), before);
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
                                       // Lives goes from 2 to 9 and back to 2, and sfxAudio is
                                       // added and deleted again, so at the end of the batch the
                                       // values equal those already in the file. A store that only
                                       // noted that something had been set would write here.
                                       p.BeginBatch();
                                       p.Set("lives", 9);
                                       p.Set("sfxAudio", 0);
                                       p.Delete("sfxAudio");
                                       p.Set("lives", 2);
                                       p.EndBatch();
                                     }}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PrefsStore, ASaveOfWhatWasJustWrittenWritesNothing) {
  auto files = std::make_shared<CountingFiles>();
  PlayerPrefs::UseStore(std::make_unique<FilePrefs>(path, files));
  PlayerPrefs::SetString("GameData", "{}");
  PlayerPrefs::SetString("GameData", "{}");
  EXPECT_EQ(files->opened, 1);
  // The record is kept for the life of the process, so it is dropped here to make the next call
  // start as a new game would, and again at the end so that later tests do not inherit it.
  GameData::ResetForNewProcess();
  GameData::GetSerializedInstance();  // a fresh record, and its marker written
  GameData::SaveValues();
  // The count is taken after the first save, which may itself write; only the second save has to
  // be silent.
  const int written = files->opened;
  GameData::SaveValues();  // nothing changed since
  EXPECT_EQ(files->opened, written);
  GameData::ResetForNewProcess();
}

TEST_F(PrefsStore, AGameThatChangesNothingRewritesNothing) {
  ASSERT_EQ(Tilefall({"--headless", "--seed", "2"}, "wait 4\nquit\n"), 0);
  const ino_t first = Inode();
  // Without this, a first run that stored nothing would make the later comparison 0 with 0.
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
  WriteRaw(path + ".tmp-4242-17", "{\"lives\":");
  // A name that ends like a temporary file but does not begin with this store's file name must
  // survive the clean-up.
  WriteRaw((dir / "other.json.tmp").string(), "not ours");
  FilePrefs prefs(path);
  EXPECT_EQ(std::get<int>(prefs.Values().at("lives")), 2);
  EXPECT_THAT(Entries(), ::testing::Contains("other.json.tmp"));
  // The lock file is listed because the store is still alive here; both leftovers of the killed
  // writes are gone.
  EXPECT_THAT(Entries(), ::testing::ElementsAre("other.json.tmp", "prefs.json", "prefs.json.lock"));
}

// Records the names of the files opened for writing.
class NamingFiles : public FileLayer {
 public:
  int Open(const std::string& p) override {
    names.push_back(p);
    return FileLayer::Open(p);
  }
  std::vector<std::string> names;
};

TEST_F(PrefsStore, EveryWriteUsesATemporaryNameOfItsOwnBesideTheFile) {
  auto files = std::make_shared<NamingFiles>();
  FilePrefs prefs(path, files);
  // A directory cannot be opened for writing, so a store that still used this fixed name would
  // fail all three writes.
  fs::create_directory(path + ".tmp");  // the name older games used, taken
  for (int lives = 1; lives <= 3; ++lives) prefs.Set("lives", lives);
  ASSERT_EQ(files->names.size(), 3u);
  EXPECT_EQ(std::set<std::string>(files->names.begin(), files->names.end()).size(), 3u);
  // The temporary file has to lie in the same folder, because a rename replaces a file in one step
  // only within one file system.
  for (const std::string& name : files->names) EXPECT_EQ(fs::path(name).parent_path(), dir);
  EXPECT_FALSE(prefs.LastWriteFailed());
  EXPECT_EQ(ReadRaw(path), PrefsToText({{"lives", 3}}));
  EXPECT_THAT(Entries(), ::testing::ElementsAre("prefs.json", "prefs.json.lock", "prefs.json.tmp"));
}

TEST_F(PrefsStore, ASecondGameOnTheSameStoreSaysSoInOneLineAndDoesNotStart) {
  TF_SKIP_UNDER_NODE("the file lock and a second process belong to the desktop store; the page has localStorage");
  WriteRaw(path, "{\"GameDataInitialized\":1,\"lives\":2}");
  auto first = std::make_unique<FilePrefs>(path);
  const std::string before = ReadRaw(path);

  // The refusal has to work between two stores of one process as well, which a classic fcntl
  // record lock would not give, since such a lock belongs to the whole process.
  FilePrefs second(path);
  EXPECT_EQ(second.refusal(), FilePrefs::Refusal::InUse);
  EXPECT_TRUE(second.Values().empty());
  second.Set("lives", 0);  // a refused store never writes

  // The game itself, in this process and as a second process.
  std::string err;
  EXPECT_EQ(Tilefall({"--headless", "--frames", "10", "--report", "-"}, "", &err), 1);
  EXPECT_THAT(err, ::testing::StartsWith("tilefall: the preferences " + path + " are in use by another tilefall"));
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
  const std::string command =
      std::string(TILEFALL_BIN_PATH) + " --headless --frames 10 --prefs " + path + " 2>/dev/null";
  // system returns a wait status, not an exit code, so it is taken apart before the comparison
  // with 1.
  const int child = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(child));
  EXPECT_EQ(WEXITSTATUS(child), 1);
  EXPECT_EQ(ReadRaw(path), before);

  first.reset();  // the first game ends: the next one starts
  EXPECT_EQ(Tilefall({"--headless", "--frames", "10"}, "", &err), 0) << err;
}

TEST_F(PrefsStore, TheLockEndsWithTheProcessThatHeldItHoweverItEnds) {
  TF_SKIP_UNDER_NODE("the file lock and a second process belong to the desktop store; the page has localStorage");
  // The child reports through this pipe once its store is built, so the parent cannot test the
  // lock before it has been taken.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    FilePrefs prefs(path);
    const char held = prefs.refusal() == FilePrefs::Refusal::None ? 'y' : 'n';
    // _exit leaves without running the exit handlers and buffered output copied from the test
    // process.
    if (::write(ready[1], &held, 1) != 1) ::_exit(2);
    for (;;) ::pause();  // until killed
  }
  ::close(ready[1]);
  char held = 0;
  // The parent has closed its own writing end, so if the child dies without reporting, this
  // returns 0 and the test fails instead of waiting forever.
  ASSERT_EQ(::read(ready[0], &held, 1), 1);
  ::close(ready[0]);
  EXPECT_EQ(held, 'y');
  EXPECT_EQ(FilePrefs(path).refusal(), FilePrefs::Refusal::InUse);
  ::kill(holder, SIGKILL);
  int status = 0;
  // The signal is only sent by kill; waiting here makes sure that the process has ended, and its
  // lock with it, before the store is opened again.
  ASSERT_EQ(::waitpid(holder, &status, 0), holder);
  EXPECT_EQ(FilePrefs(path).refusal(), FilePrefs::Refusal::None);
}

enum class Thing { Directory, Fifo, Device, LinkLoop };

struct NotAFileCase {
  const char* name;
  Thing thing;
  // Goes word for word into the expected message, after "is".
  const char* says;
  friend void PrintTo(const NotAFileCase& c, std::ostream* os) { *os << c.name; }
};

class NotAFile : public PrefsStore, public ::testing::WithParamInterface<NotAFileCase> {};

TEST_P(NotAFile, IsRefusedInOneLineWithStatusTwoAndLeftAsItIs) {
  TF_SKIP_UNDER_NODE("node has no FIFOs or devices to make");
  switch (GetParam().thing) {
    case Thing::Directory:  // --prefs given the data folder itself
      fs::create_directory(path);
      WriteRaw(path + "/prefs.json", "{\"lives\":3}");
      break;
    case Thing::Fifo: ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); break;
    case Thing::Device:  // a null device of its own, so that nothing shared is at risk
      if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) GTEST_SKIP() << "making a device needs root";
      break;
    // The link names itself, so following it never reaches a file.
    case Thing::LinkLoop: fs::create_symlink("prefs.json", path); break;
  }
  const std::vector<std::string> before = Entries();
  // A game that opened the FIFO to read it would wait here for a writer: one
  // comes (and goes at once), so that such a game fails instead of hanging.
  std::thread writer;
  if (GetParam().thing == Thing::Fifo) {
    // Opening a FIFO for writing blocks until somebody opens it for reading, hence a thread of its
    // own.
    writer = std::thread([p = path] {
      const int fd = ::open(p.c_str(), O_WRONLY);
      if (fd >= 0) ::close(fd);
    });
  }
  std::string err;
  const int status = Tilefall({"--headless", "--frames", "10", "--report", "-"}, "", &err);
  if (writer.joinable()) {
    // This has to come before the join, which would otherwise wait for a writer that is still
    // blocked. With O_NONBLOCK the open for reading returns at once, whether or not a writer is
    // there.
    const int unblock = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);  // lets the writer go if nobody read
    writer.join();
    if (unblock >= 0) ::close(unblock);
  }
  // Status 2 tells a path that cannot be used from a store in use, which gives 1.
  EXPECT_EQ(status, 2);
  EXPECT_EQ(err, "tilefall: the preference path " + path + " is " + GetParam().says +
                     ", not a file; nothing was changed (give --prefs a file name)\n");
  EXPECT_EQ(Entries(), before);
  // Equal names do not prove equal things: a write that renamed a file over the path would leave
  // the list as it was, so the kind is checked too.
  switch (GetParam().thing) {
    case Thing::Directory: EXPECT_EQ(ReadRaw(path + "/prefs.json"), "{\"lives\":3}"); break;
    case Thing::Fifo: EXPECT_TRUE(fs::is_fifo(path)); break;
    case Thing::Device: EXPECT_TRUE(fs::is_character_file(path)); break;
    case Thing::LinkLoop: EXPECT_TRUE(fs::is_symlink(path)); break;
  }
}

INSTANTIATE_TEST_SUITE_P(Things, NotAFile,
                         ::testing::Values(NotAFileCase{"Directory", Thing::Directory, "a directory"},
                                           NotAFileCase{"Fifo", Thing::Fifo, "a FIFO"},
                                           NotAFileCase{"Device", Thing::Device, "a device"},
                                           NotAFileCase{"LinkLoop", Thing::LinkLoop, "a loop of symbolic links"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PrefsStore, ALinkIsFollowedAndItsTargetWritten) {
  fs::create_directory(dir / "real");
  const std::string target = (dir / "real" / "prefs.json").string();
  WriteRaw(target, "{\"musicAudio\":0}");
  fs::create_symlink("real/prefs.json", path);  // relative, as `ln -s` makes it
  ASSERT_EQ(Tilefall({"--headless", "--frames", "10"}, ""), 0);
  // Renaming a new file onto the link itself would turn it into a regular file and leave the
  // target stale.
  EXPECT_TRUE(fs::is_symlink(path));
  const PrefMap stored = ParsePrefsText(ReadRaw(target)).value();
  EXPECT_EQ(std::get<int>(stored.at("musicAudio")), 0);           // read through the link
  EXPECT_EQ(std::get<int>(stored.at("GameDataInitialized")), 1);  // and written to its target
  EXPECT_THAT(Entries(), ::testing::ElementsAre("prefs.json", "real"));

  // A link to a file not made yet: the file is made where it points.
  fs::remove(target);
  ASSERT_EQ(Tilefall({"--headless", "--frames", "10"}, ""), 0);
  EXPECT_TRUE(fs::is_symlink(path));
  EXPECT_TRUE(fs::is_regular_file(target));
}

// Records each step of a write, in order.
class StepFiles : public FileLayer {
 public:
  int Open(const std::string& p) override {
    // The first 14 characters are "prefs.json.tmp"; the part that differs from write to write is
    // cut off so that the step can be compared.
    steps.push_back("open " + fs::path(p).filename().string().substr(0, 14));
    return FileLayer::Open(p);
  }
  bool Flush(int fd) override {
    steps.emplace_back("flush");
    return FileLayer::Flush(fd);
  }
  bool Rename(const std::string& a, const std::string& b) override {
    steps.push_back("rename to " + fs::path(b).filename().string());
    return FileLayer::Rename(a, b);
  }
  bool SyncDirectory(const std::string& d) override {
    steps.push_back("flush folder " + d);
    return FileLayer::SyncDirectory(d);
  }
  std::vector<std::string> steps;
};

TEST_F(PrefsStore, AWriteFlushesTheFolderAfterTheRename) {
  auto files = std::make_shared<StepFiles>();
  FilePrefs prefs(path, files);
  // Drops whatever building the store recorded, leaving the steps of one write.
  files->steps.clear();
  prefs.Set("lives", 1);
  // The order matters: the data is flushed before the rename, so that the name never leads to a
  // half-stored file after a crash, and the folder after it, because the rename is itself a change
  // to the folder.
  EXPECT_THAT(files->steps, ::testing::ElementsAre("open prefs.json.tmp", "flush", "rename to prefs.json",
                                                   "flush folder " + dir.string()));
}

struct LockLossCase {
  const char* name;
  bool wholeFolder;  // the folder removed, not only the lock file
  friend void PrintTo(const LockLossCase& c, std::ostream* os) { *os << c.name; }
};

class LockLoss : public PrefsStore, public ::testing::WithParamInterface<LockLossCase> {
 protected:
  // Takes the lock file's name away while the first store lives. A lock stays with the open file
  // and not with its name, so a newcomer that creates the name again locks a different file and is
  // not held back by the old lock.
  void Lose() {
    if (GetParam().wholeFolder) {
      fs::remove_all(dir);
    } else {
      fs::remove(path + ".lock");
    }
  }
};

TEST_P(LockLoss, TheNextWriteTakesTheLockAgainAndASecondGameIsRefused) {
  TF_SKIP_UNDER_NODE("the file lock and a second process belong to the desktop store; the page has localStorage");
  // Keeps anything the store prints about the loss out of the test's output.
  CerrCapture capture;
  FilePrefs first(path);
  first.Set("GameDataInitialized", 1);
  Lose();
  // With the whole folder gone, this write has to make the folder again as well as the lock.
  first.Set("lives", 3);
  EXPECT_EQ(FilePrefs(path).refusal(), FilePrefs::Refusal::InUse);
  const std::string command =
      std::string(TILEFALL_BIN_PATH) + " --headless --frames 10 --prefs " + path + " 2>/dev/null";
  const int child = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(child));
  EXPECT_EQ(WEXITSTATUS(child), 1);
  EXPECT_EQ(std::get<int>(ParsePrefsText(ReadRaw(path)).value().at("lives")), 3);
}

TEST_P(LockLoss, AGameThatStartedMeanwhileKeepsTheFile) {
  TF_SKIP_UNDER_NODE("the file lock and a second process belong to the desktop store; the page has localStorage");
  CerrCapture capture;
  FilePrefs first(path);
  first.Set("lives", 3);
  Lose();
  // Needed when the folder was removed; where it still exists this does nothing.
  fs::create_directories(dir);
  FilePrefs second(path);  // finds no lock: the file is its own now
  ASSERT_EQ(second.refusal(), FilePrefs::Refusal::None);
  second.Set("lives", 7);
  first.Set("lives", 4);  // would be the last writer
  first.Set("sfxAudio", 0);
  // The second store starts with lives 3 or with nothing, depending on what was lost, and both
  // ways end at exactly lives 7. The missing sfxAudio shows that the first store's later write was
  // held back too.
  EXPECT_EQ(ParsePrefsText(ReadRaw(path)).value(), (PrefMap{{"lives", 7}}));
  EXPECT_THAT(capture.Text(), ::testing::HasSubstr("were taken by another tilefall"));
}

INSTANTIATE_TEST_SUITE_P(Ways, LockLoss,
                         ::testing::Values(LockLossCase{"LockFileRemoved", false}, LockLossCase{"FolderRemoved", true}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace tf::test
