#pragma once
#include <cstdint>
#include <string>

enum : std::uint32_t { FILE_BEGIN = 0, FILE_CURRENT = 1, FILE_END = 2 };

// Access and share masks as the callers pass them.
enum : std::uint32_t {
  GENERIC_READ = 0x80000000,
  GENERIC_WRITE = 0x40000000,
  FILE_SHARE_READ = 1,
  FILE_SHARE_WRITE = 2,
  FILE_ATTRIBUTE_NORMAL = 0x80,
};

// An unbuffered binary file; every failure throws std::runtime_error with the system's text.
// The owner closes it; destruction does not.
class cFile {
 public:
  void Open(const std::string& path, std::uint32_t access, std::uint32_t share);
  void Create(const std::string& path, std::uint32_t attributes, std::uint32_t share);
  int Close();
  bool IsOpen() const { return fd_ >= 0; }
  // Reads exactly `count` bytes; a short read throws "End of file.".
  void Read(void* buffer, std::uint32_t count);
  void Write(const void* buffer, std::uint32_t count);
  std::uint32_t Seek(std::int64_t distance, std::uint32_t origin);
  void Truncate();
  std::uint32_t GetSize();
  // Makes the written bytes durable before a rename publishes the file.
  void Flush();

 private:
  int fd_ = -1;
};

// Copies `count` bytes between the files' current positions in pieces of at most 8192 bytes.
void CopyFileBytes(cFile& source, cFile& target, std::uint32_t count);
