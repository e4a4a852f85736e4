/*
 * Carries out file steps as thin POSIX calls and builds from them a whole-file replacement, a
 * symbolic link walk and a cleanup of leftover temporaries. The free functions at the end do their
 * file work through the FileLayer they are given, so an override of one step changes what they
 * see. Failures come back as plain results with the reason left in errno, which is shared state:
 * code that must close or remove something after a failure saves errno first and puts it back.
 */
#include "engine/FileLayer.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace tf {

// `content` is assigned only on Ok; after any other result it still holds what the caller passed
// in.
FileLayer::ReadResult FileLayer::Read(const std::string& path, std::string& content) {
  // Non-blocking, so that a FIFO put in the file's place cannot stop the game.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return ReadResult::Failed;
  }
  // The check is made on the open descriptor, so the file judged here is the very one read below,
  // even if the name is replaced meanwhile.
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return ReadResult::NotAFile;
  }
  std::string text;
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      const int saved = errno;
      ::close(fd);
      errno = saved;
      return ReadResult::Failed;
    }
    text.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  content = std::move(text);
  return ReadResult::Ok;
}

FileLayer::Kind FileLayer::KindOf(const std::string& path) {
  struct stat st {};
  // stat follows links, so a link whose target does not exist counts as Missing.
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return Kind::Missing;
    return errno == ELOOP ? Kind::LinkLoop : Kind::Unknown;
  }
  if (S_ISREG(st.st_mode)) return Kind::File;
  if (S_ISDIR(st.st_mode)) return Kind::Directory;
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return Kind::Device;
  if (S_ISFIFO(st.st_mode)) return Kind::Fifo;
  if (S_ISSOCK(st.st_mode)) return Kind::Socket;
  return Kind::Unknown;
}

bool FileLayer::ReadLink(const std::string& path, std::string& target) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return false;
  // One byte more than the reported length, so a full buffer means the target may have been cut.
  // With a size of 5 the buffer is 6: a result of 5 is whole, a result of 6 is refused. A size of
  // 0 falls back to room for 255.
  std::string buffer(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
  const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
  if (n < 0 || static_cast<size_t>(n) >= buffer.size()) return false;
  target.assign(buffer.data(), static_cast<size_t>(n));
  return true;
}

bool FileLayer::Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

bool FileLayer::MakeDirectories(const std::string& dir) {
  if (dir.empty()) return true;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // Hands the error on through errno, where LastError looks for it.
  if (ec) errno = ec.value();
  return !ec;
}

int FileLayer::Open(const std::string& path) {
  // O_EXCL makes a taken name fail with EEXIST, which WriteFileAtomically relies on to try another
  // name.
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

bool FileLayer::Write(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    // A write may take only part of the data: if 4 of 10 bytes go out, the next call sends 6 from
    // offset 4.
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

bool FileLayer::Flush(int fd) {
  return ::fsync(fd) == 0;
}
bool FileLayer::Close(int fd) {
  return ::close(fd) == 0;
}
bool FileLayer::Rename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0;
}
bool FileLayer::SyncDirectory(const std::string& dir) {
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  const int saved = errno;
  ::close(fd);
  errno = saved;
  return ok;
}
bool FileLayer::Remove(const std::string& path) {
  return ::unlink(path.c_str()) == 0;
}
std::string FileLayer::LastError() {
  // Must be called before another system call overwrites errno.
  return std::strerror(errno);
}

std::vector<std::string> FileLayer::List(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return names;
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(d);
  return names;
}

int FileLayer::Lock(const std::string& path) {
  // Not inherited by programs the game starts (a browser for a link), which
  // would otherwise hold the lock after the game has ended.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  // A lock file that cannot be opened for writing can still be locked through a read-only
  // descriptor, but without O_CREAT it must already exist.
  if (fd < 0 && (errno == EROFS || errno == EACCES)) fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return -1;
  }
  return fd;
}

// Closing the descriptor gives up the lock; the lock file itself stays on disk.
void FileLayer::Unlock(int fd) {
  ::close(fd);
}

bool FileLayer::StillLocked(int fd, const std::string& path) {
  struct stat held {};
  struct stat named {};
  // Device and inode together identify a file, so a new file under the same name does not match.
  return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

namespace {
// "<file>.tmp-<process>-<n>": this process's n-th write. The name of earlier
// versions, "<file>.tmp", is still cleaned up.
const char* const TEMP_MARK = ".tmp";

std::string TemporaryName(const std::string& path) {
  static std::atomic<unsigned long> writes{0};
  // For "prefs" in process 42 the first name is "prefs.tmp-42-1". The counter is atomic, so
  // concurrent writes get different names.
  return path + TEMP_MARK + "-" + std::to_string(::getpid()) + "-" + std::to_string(++writes);
}

bool IsTemporaryOf(const std::string& name, const std::string& base) {
  const std::string stem = base + TEMP_MARK;
  // rfind from position 0 tests for a prefix: for base "a", "a.tmp-42-1" matches and "a.tmp2" does
  // not.
  return name == stem || name.rfind(stem + "-", 0) == 0;
}
}  // namespace

bool WriteFileAtomically(FileLayer& files, const std::string& path, const std::string& content) {
  std::string temp = TemporaryName(path);
  int fd = files.Open(temp);
  // A name already taken (a file left by another process of the same id): the next.
  for (int tries = 1; fd < 0 && errno == EEXIST && tries < 8; ++tries) {
    // Each attempt draws a new number; at most eight names are tried in all.
    temp = TemporaryName(path);
    fd = files.Open(temp);
  }
  if (fd < 0) return false;
  bool ok = files.Write(fd, content) && files.Flush(fd);
  // Close stands first so that it runs even when the write or flush failed; otherwise the
  // descriptor would leak.
  ok = files.Close(fd) && ok;
  // Only flushed content is renamed into place, so a crash cannot leave `path` naming a
  // half-written file.
  if (ok) ok = files.Rename(temp, path);
  if (!ok) {
    const int saved = errno;
    files.Remove(temp);
    errno = saved;
    return false;
  }
  // The rename is only in the folder's entries until they reach the disk
  // too. A folder that cannot be flushed (some file systems refuse) still
  // holds the new file.
  files.SyncDirectory(DirectoryOf(path));
  return true;
}

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string FollowLinks(FileLayer& files, const std::string& path) {
  std::string at = path;
  // The bound ends a loop of links, which would otherwise never reach a name that is no link.
  for (int hops = 0; hops < 40; ++hops) {
    std::string target;
    if (!files.ReadLink(at, target)) return at;
    if (target.empty() || target[0] == '/' || DirectoryOf(at).empty()) {
      at = target;
    } else {
      // With "/a/b" pointing to "c" the next path is "/a/c". The root is blanked so that "/x"
      // pointing to "y" gives "/y", not "//y".
      const std::string dir = DirectoryOf(at);
      at = (dir == "/" ? "" : dir) + "/" + target;
    }
  }
  return at;
}

void RemoveStaleTemporaries(FileLayer& files, const std::string& path) {
  const std::string dir = DirectoryOf(path);
  const std::string base = path.substr(path.find_last_of('/') + 1);  // npos + 1 is 0
  // List returns the complete set of names first, so removing files does not disturb the directory
  // scan.
  for (const std::string& name : files.List(dir)) {
    if (IsTemporaryOf(name, base)) files.Remove(dir.empty() ? name : (dir == "/" ? "" : dir) + "/" + name);
  }
}

}  // namespace tf
