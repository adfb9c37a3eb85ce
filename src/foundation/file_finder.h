#pragma once
#include <dirent.h>

#include <cstdint>
#include <string>

#include "foundation/file.h"

// File attributes as the finder reports them.
enum : std::uint32_t {
  FILE_ATTRIBUTE_READONLY = 0x01,
  FILE_ATTRIBUTE_HIDDEN = 0x02,
  FILE_ATTRIBUTE_SYSTEM = 0x04,
  FILE_ATTRIBUTE_DIRECTORY = 0x10,
  FILE_ATTRIBUTE_ARCHIVE = 0x20,
  FILE_ATTRIBUTE_COMPRESSED = 0x800,
};
constexpr std::uint32_t kFileExistsMask = 0x8A5;

// Walks the entries of one folder that match a wildcard pattern ("dir/*.pak").
class cFileFinder {
 public:
  ~cFileFinder() { FindClose(); }
  bool FindFirst(const std::string& pattern, std::uint32_t mask);
  bool FindNext();
  void FindClose();

  const std::string& Name() const { return name_; }
  std::uint32_t Attributes() const { return attributes_; }
  std::uint64_t Size() const { return size_; }
  std::uint64_t CreationTime() const { return creation_; }
  std::uint64_t LastAccessTime() const { return last_access_; }
  std::uint64_t LastWriteTime() const { return last_write_; }

 private:
  bool Matches(const struct dirent& entry);

  DIR* dir_ = nullptr;
  std::uint32_t mask_ = 0;
  std::string folder_, wildcard_;
  std::string name_;
  std::uint32_t attributes_ = 0;
  std::uint64_t size_ = 0, creation_ = 0, last_access_ = 0, last_write_ = 0;
};

bool FileExists(const std::string& path);
std::uint32_t GetFileSizeByName(const std::string& path);
// The stored name of the first match, or `path` itself when nothing matches.
bool FindFileName(const std::string& path, std::string& name);
// 0 on success, else LastErrorCode().
std::uint32_t DeleteFileCode(const std::string& path);
std::uint32_t MoveFileCode(const std::string& from, const std::string& to);
// Copies a file to a new file and fails when `to` exists; 0 on success, else LastErrorCode().
// A copy that breaks off leaves nothing at `to`.
std::uint32_t CopyFileCode(const std::string& from, const std::string& to);
