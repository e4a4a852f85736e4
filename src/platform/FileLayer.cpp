/*
 * Wraps the system's file calls and builds on them a replacement of whole files: the content goes
 * to a ".tmp" neighbour, which is then renamed over the target. Failures are reported by return
 * value, with the reason left in errno for LastError, so that must be asked before another call
 * changes it. RemoveStaleTemporaries clears the neighbour that an interrupted write left behind.
 */
#include "platform/FileLayer.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tf {

FileLayer::ReadResult FileLayer::Read(const std::string& path, std::string& content) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return ReadResult::Failed;
  // Assigned only here, so a missing or unopenable file leaves the caller's string as it was.
  content = ss.str();
  return ReadResult::Ok;
}

bool FileLayer::Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

bool FileLayer::MakeDirectories(const std::string& dir) {
  if (dir.empty()) return true;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // Copied to errno because LastError reads nothing else.
  if (ec) errno = ec.value();
  return !ec;
}

int FileLayer::Open(const std::string& path) { return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644); }

bool FileLayer::Write(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A write may take only part of the data: if 4 of 10 bytes went out, the next round offers the
    // 6 from offset 4.
    done += static_cast<size_t>(n);
  }
  return true;
}

bool FileLayer::Flush(int fd) { return ::fsync(fd) == 0; }
bool FileLayer::Close(int fd) { return ::close(fd) == 0; }
bool FileLayer::Rename(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()) == 0; }
bool FileLayer::Remove(const std::string& path) { return ::unlink(path.c_str()) == 0; }
std::string FileLayer::LastError() { return std::strerror(errno); }

// A directory that cannot be opened gives the same empty list as an empty one. Names come in the
// system's order, unsorted.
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

namespace {
std::string TemporaryName(const std::string& path) { return path + ".tmp"; }
}  // namespace

bool WriteFileAtomically(FileLayer& files, const std::string& path, const std::string& content) {
  const std::string temp = TemporaryName(path);
  const int fd = files.Open(temp);
  if (fd < 0) return false;
  // Flushed before the rename, so that the final name does not come to stand for data that has not
  // reached the disk yet.
  bool ok = files.Write(fd, content) && files.Flush(fd);
  // Close comes first in the condition so that the descriptor is released even after a failed
  // write.
  ok = files.Close(fd) && ok;
  if (ok) ok = files.Rename(temp, path);
  if (!ok) {
    // Remove may overwrite errno, and the caller needs the reason of the failed write.
    const int saved = errno;
    files.Remove(temp);
    errno = saved;
  }
  return ok;
}

void RemoveStaleTemporaries(FileLayer& files, const std::string& path) {
  // "save/a.json" splits into "save" and "a.json", and the name sought is "a.json.tmp". Without a
  // slash the current directory is listed and the bare name removed.
  const auto slash = path.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string temp = TemporaryName(base);
  for (const std::string& name : files.List(dir)) {
    if (name == temp) files.Remove(dir.empty() ? name : dir + "/" + name);
  }
}

}  // namespace tf
