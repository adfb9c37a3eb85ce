#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// A file that lives in memory and has a path, so that the file readers under test can open it.
class MemoryFile {
 public:
  MemoryFile();
  // Replaces the file's contents; returns its path.
  const std::string& Fill(const std::uint8_t* data, std::size_t size);

 private:
  int fd_;
  std::string path_;
};
