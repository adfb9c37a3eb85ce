#pragma once
#include <string>

// An advisory lock (flock) on a file that is created when missing. The lock is released when
// the object goes, or when the process ends however it ends.
class cLockFile {
 public:
  explicit cLockFile(std::string path) : path_(std::move(path)) {}
  ~cLockFile();
  cLockFile(const cLockFile&) = delete;
  cLockFile& operator=(const cLockFile&) = delete;

  // Takes the lock without waiting: false when another holder has it. Throws when the file
  // cannot be opened or created.
  bool TryLock();
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  int fd_ = -1;
};
