// Whole-file reads, writes and copies for pak files.
#include "pak/whole_file.h"

#include <sys/stat.h>

#include <cstdio>
#include <stdexcept>

#include "foundation/errors.h"
#include "foundation/file_finder.h"

std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
  cFile file;
  file.Open(path, GENERIC_READ, FILE_SHARE_READ);
  std::vector<std::uint8_t> bytes;
  try {
    // The buffer is sized to the whole file, and the file is closed on both the success and the
    // failure path.
    bytes.resize(file.GetSize());
    file.Read(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  } catch (...) {
    file.Close();
    throw;
  }
  file.Close();
  return bytes;
}

void WriteTempFile(const std::string& tempPath, const std::function<void(cFile&)>& write) {
  cFile temp;
  temp.Create(tempPath, FILE_ATTRIBUTE_NORMAL, FILE_SHARE_READ);
  try {
    write(temp);
    // Flushing before the close makes sure the data is on disk before ReplaceFile renames the file
    // into place.
    temp.Flush();
  } catch (...) {
    temp.Close();
    // The partial temporary file is removed before the error passes on.
    DeleteFileCode(tempPath);
    throw;
  }
  temp.Close();
}

std::uint32_t ReplaceFile(const std::string& tempPath, const std::string& path) {
  struct stat info {};
  // The permission bits of the existing file (mask 07777) are copied; when path does not exist
  // yet, the temporary file keeps its own.
  if (::stat(path.c_str(), &info) == 0) ::chmod(tempPath.c_str(), info.st_mode & 07777);
  if (std::rename(tempPath.c_str(), path.c_str()) == 0) return 0;
  // The code is read before DeleteFileCode, which could otherwise change the last error.
  std::uint32_t code = LastErrorCode();
  DeleteFileCode(tempPath);
  return code;
}

bool ReplaceWithCopy(const std::string& source, const std::string& path) {
  // The temporary file sits beside the target (for example "a.pak" becomes "a.pak.tmp") so the
  // rename stays in one folder.
  const std::string temp = path + ".tmp";
  cFile in;
  try {
    in.Open(source, GENERIC_READ, FILE_SHARE_READ);
    WriteTempFile(temp, [&](cFile& out) { CopyFileBytes(in, out, in.GetSize()); });
  } catch (const std::runtime_error&) {
    in.Close();
    return false;
  }
  in.Close();
  return ReplaceFile(temp, path) == 0;
}
