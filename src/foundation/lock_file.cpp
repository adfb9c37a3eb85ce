// An advisory lock on a file beside what it guards.
#include "foundation/lock_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

// Closing the descriptor is what drops the flock.
cLockFile::~cLockFile() {
  if (fd_ >= 0) close(fd_);
}

bool cLockFile::TryLock() {
  // The file is opened once and the descriptor kept across calls; it is never deleted.
  if (fd_ < 0) fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) throw std::runtime_error(std::strerror(errno) + (": " + path_));
  if (flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
  // EWOULDBLOCK means another open file holds the lock; every other error throws.
  if (errno == EWOULDBLOCK) return false;
  throw std::runtime_error(std::strerror(errno) + (": " + path_));
}
