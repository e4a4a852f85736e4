// The file operations the preference store is written through, one call a
// step, so that tests can make any step fail.
#pragma once

#include <string>
#include <vector>

namespace tf {

class FileLayer {
 public:
  virtual ~FileLayer() = default;
  enum class ReadResult { Ok, Missing, Failed, NotAFile };
  // Reads a regular file; anything else (a FIFO, a device) is not opened
  // for long enough to block or to change it.
  virtual ReadResult Read(const std::string& path, std::string& content);
  // What a path names, links followed. Unknown when that cannot be told
  // (errno says why).
  enum class Kind { Missing, File, Directory, Device, Fifo, Socket, LinkLoop, Unknown };
  virtual Kind KindOf(const std::string& path);
  // The target of a symbolic link as written in it; false when `path` is no link.
  virtual bool ReadLink(const std::string& path, std::string& target);
  virtual bool Exists(const std::string& path);
  virtual bool MakeDirectories(const std::string& dir);
  // Writing a new file: open (create; never an existing name, never through
  // a link), write, flush to disk, close.
  virtual int Open(const std::string& path);  // -1 on failure
  virtual bool Write(int fd, const std::string& data);
  virtual bool Flush(int fd);
  virtual bool Close(int fd);
  virtual bool Rename(const std::string& from, const std::string& to);
  // Flushes a directory's entries to disk ("" for the current one), so that
  // a rename into it survives a power cut.
  virtual bool SyncDirectory(const std::string& dir);
  virtual bool Remove(const std::string& path);
  // The names of the entries of a directory ("" for the current one).
  virtual std::vector<std::string> List(const std::string& dir);
  // An exclusive lock on the file `path` (made when missing) for as long as
  // the returned descriptor stays open; the system drops it when the process
  // ends, however it ends. -1 on failure, errno EWOULDBLOCK when another
  // holder has it.
  virtual int Lock(const std::string& path);
  virtual void Unlock(int fd);
  // Whether `path` still names the file the lock `fd` is held on (it was not
  // removed, nor replaced by another).
  virtual bool StillLocked(int fd, const std::string& path);
  // The reason of the last failure, for messages.
  virtual std::string LastError();
};

// Writes `content` to `path` so that a reader sees the old file or the new
// one, never a mix: a temporary file beside it, of a name no other write
// uses, flushed, then renamed over, and the folder flushed. A write that
// fails removes its temporary file.
bool WriteFileAtomically(FileLayer& files, const std::string& path, const std::string& content);

// The directory part of a path: "" for a bare name, "/" for one at the root.
std::string DirectoryOf(const std::string& path);

// The path a chain of symbolic links ends at (the path itself when it is no
// link), relative targets taken from the link's directory; the last link
// when the chain goes on for too long (a loop).
std::string FollowLinks(FileLayer& files, const std::string& path);

// Removes the temporary files of writes to `path` that never finished (the
// process was killed between creating one and renaming it). Only for the
// one writer of `path`: another writer's file may be in use.
void RemoveStaleTemporaries(FileLayer& files, const std::string& path);

}  // namespace tf
