// Whole-file replacement through a flushed temporary file and one rename.
#include "foundation/atomic_file.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "foundation/errors.h"
#include "foundation/file.h"
#include "foundation/file_finder.h"
#include "foundation/paths.h"

namespace {

constexpr const char* kTempMark = ".tmp.";
constexpr std::size_t kTempMarkLength = 5;

// Reserves a fresh temporary name beside `path`: the process id tells a later writer whether
// the file's owner is still alive, the counter keeps threads of one process apart.
std::string ReserveTempName(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  const std::string stem = path + kTempMark + std::to_string(getpid()) + ".";
  for (;;) {
    std::string name = stem + std::to_string(counter++);
    cFile file;
    if (file.CreateNew(name)) {
      file.Close();
      return name;
    }
  }
}

// Makes the built file durable and gives it the permissions of the file it replaces.
void Publish(const std::string& temp, const std::string& path) {
  cFile file;
  file.Open(temp, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ);
  cFileCloser closer(file);
  file.Flush();
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) ::chmod(temp.c_str(), info.st_mode & 07777);
  errno = 0;
  if (std::rename(temp.c_str(), path.c_str()) != 0) ThrowLastError(path);
}

// "<pid>.<n>" after the mark; the process id, or 0 when the rest has another shape.
pid_t TempOwner(const std::string& rest) {
  std::size_t dot = rest.find('.');
  if (dot == 0 || dot == std::string::npos || dot + 1 == rest.size()) return 0;
  if (rest.find_first_not_of("0123456789") != dot ||
      rest.find_first_not_of("0123456789", dot + 1) != std::string::npos)
    return 0;
  return dot > 9 ? 0 : static_cast<pid_t>(std::stol(rest.substr(0, dot)));
}

pid_t TempOwnerOf(const std::string& name) {
  std::size_t mark = name.rfind(kTempMark);
  if (mark == std::string::npos || mark == 0) return 0;
  return TempOwner(name.substr(mark + kTempMarkLength));
}

}  // namespace

void ReplaceFileAtomically(const std::string& path,
                           const std::function<void(const std::string& tempPath)>& build) {
  const std::string temp = ReserveTempName(path);
  try {
    build(temp);
    Publish(temp, path);
  } catch (...) {
    DeleteFileCode(temp);
    throw;
  }
}

void WriteFileAtomically(const std::string& path, const std::function<void(cFile&)>& write) {
  ReplaceFileAtomically(path, [&](const std::string& temp) {
    cFile file;
    file.Create(temp, FILE_ATTRIBUTE_NORMAL, FILE_SHARE_READ);
    cFileCloser closer(file);
    write(file);
  });
}

void CopyFileAtomically(const std::string& source, const std::string& path) {
  cFile in;
  in.Open(source, GENERIC_READ, FILE_SHARE_READ);
  cFileCloser closer(in);
  WriteFileAtomically(path, [&](cFile& out) { CopyFileBytes(in, out, in.GetSize()); });
}

bool IsAtomicTempName(const std::string& name) {
  return TempOwnerOf(name) > 0;
}

void RemoveStaleTempFiles(const std::string& path) {
  std::string folder, name;
  SplitPath(path, &folder, &name);
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder.empty() ? "." : folder, ec)) {
    std::string found = entry.path().filename().string();
    if (found.size() <= name.size() || found.compare(0, name.size(), name) != 0) continue;
    std::string mark = found.substr(name.size(), kTempMarkLength);
    pid_t owner = mark == kTempMark ? TempOwner(found.substr(name.size() + kTempMarkLength)) : 0;
    if (owner > 0 && ::kill(owner, 0) != 0 && errno == ESRCH) DeleteFileCode(entry.path().string());
  }
}
