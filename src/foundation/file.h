#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

enum : std::uint32_t { FILE_BEGIN = 0, FILE_CURRENT = 1, FILE_END = 2 };

// Access and share masks as the callers pass them.
enum : std::uint32_t {
  GENERIC_READ = 0x80000000,
  GENERIC_WRITE = 0x40000000,
  FILE_SHARE_READ = 1,
  FILE_SHARE_WRITE = 2,
  FILE_ATTRIBUTE_NORMAL = 0x80,
};

// A failed file operation: the system's text (and the path, when one is known) with its code,
// for the few callers that report codes.
class cFileError : public std::runtime_error {
 public:
  cFileError(std::uint32_t code, const std::string& text) : std::runtime_error(text), code_(code) {}
  std::uint32_t Code() const { return code_; }

 private:
  std::uint32_t code_;
};

// An unbuffered binary file; every failure throws cFileError with the system's text.
// The owner closes it; destruction does not.
class cFile {
 public:
  void Open(const std::string& path, std::uint32_t access, std::uint32_t share);
  void Create(const std::string& path, std::uint32_t attributes, std::uint32_t share);
  // Creates a file that must not exist yet; false when it does.
  bool CreateNew(const std::string& path);
  int Close();
  bool IsOpen() const { return fd_ >= 0; }
  // Reads exactly `count` bytes; a short read throws "End of file.".
  void Read(void* buffer, std::uint32_t count);
  void Write(const void* buffer, std::uint32_t count);
  std::uint32_t Seek(std::int64_t distance, std::uint32_t origin);
  void Truncate();
  // Sizes past 4 GiB do not fit the 32-bit offsets callers work with: they throw "File too large".
  std::uint32_t GetSize();
  // Makes the written bytes durable before a rename publishes the file.
  void Flush();

 private:
  int fd_ = -1;
};

// Closes a file when the scope ends, also when a step in it throws; after Release, only the
// owner closes it (for a file that stays open when every step succeeded).
class cFileCloser {
 public:
  explicit cFileCloser(cFile& file) : file_(&file) {}
  ~cFileCloser() {
    if (file_) file_->Close();
  }
  cFileCloser(const cFileCloser&) = delete;
  cFileCloser& operator=(const cFileCloser&) = delete;
  void Release() { file_ = nullptr; }

 private:
  cFile* file_;
};

// Copies `count` bytes between the files' current positions in pieces of at most 8192 bytes.
void CopyFileBytes(cFile& source, cFile& target, std::uint32_t count);

// Every byte of the file; throws what cFile throws.
std::vector<std::uint8_t> ReadFileBytes(const std::string& path);

// Throws cFileError for errno (with `path` after the text when given).
[[noreturn]] void ThrowLastError(const std::string& path = {});
