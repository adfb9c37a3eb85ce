// An in-memory file with a path, for the fuzzed file readers.
#include "memory_file.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>

MemoryFile::MemoryFile() : fd_(memfd_create("fuzz-input", 0)) {
  if (fd_ < 0) std::abort();
  path_ = "/proc/self/fd/" + std::to_string(fd_);
}

const std::string& MemoryFile::Fill(const std::uint8_t* data, std::size_t size) {
  if (ftruncate(fd_, 0) != 0 || pwrite(fd_, data, size, 0) != static_cast<ssize_t>(size))
    std::abort();
  return path_;
}
