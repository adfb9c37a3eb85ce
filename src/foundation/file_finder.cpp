// Listing a folder's files by pattern, and the file operations built on it.
#include "foundation/file_finder.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "foundation/errors.h"
#include "foundation/paths.h"

namespace {

// FILETIME units of a UTC time stamp, as the finder reports file times.
// Copies everything that is left in `in` to `out`; 0 or the system's code.
std::uint32_t CopyRest(int in, int out) {
  // A 64 KiB buffer on the stack; each chunk read is written in full before the next read.
  char buffer[65536];
  for (;;) {
    errno = 0;
    ssize_t got = read(in, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return LastErrorCode();
    if (got == 0) return 0;
    for (ssize_t done = 0; done < got;) {
      ssize_t put = write(out, buffer + done, static_cast<std::size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      // A write of 0 counts as a failure so the inner loop ends.
      if (put <= 0) return LastErrorCode();
      done += put;
    }
  }
}

// seconds times 10,000,000 plus nanoseconds / 100 gives 100-nanosecond ticks added to kEpochTicks;
// tv_sec 1 and tv_nsec 500 give kEpochTicks + 10,000,005.
std::uint64_t FileTimeOf(const timespec& t) {
  constexpr std::uint64_t kEpochTicks = 116444736000000000ull;
  return kEpochTicks + static_cast<std::uint64_t>(t.tv_sec) * 10'000'000 +
         static_cast<std::uint64_t>(t.tv_nsec) / 100;
}

// Every entry gets DIRECTORY or ARCHIVE, so the result is never 0; HIDDEN comes from a leading
// '.', and READONLY from access with W_OK, which checks the process's real user ID.
std::uint32_t AttributesOf(const std::string& name, const struct stat& info,
                           const std::string& path) {
  std::uint32_t attributes =
      S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
  if (name[0] == '.') attributes |= FILE_ATTRIBUTE_HIDDEN;
  if (access(path.c_str(), W_OK) != 0) attributes |= FILE_ATTRIBUTE_READONLY;
  return attributes;
}

}  // namespace

// FindClose first, so a reused finder drops its old directory. The pattern is split at its last
// '/', and an empty folder means the current directory. The directory stays open for FindNext
// until FindClose or the destructor.
bool cFileFinder::FindFirst(const std::string& pattern, std::uint32_t mask) {
  FindClose();
  SplitPath(pattern, &folder_, &wildcard_);
  mask_ = mask;
  dir_ = opendir(folder_.empty() ? "." : folder_.c_str());
  return dir_ != nullptr && FindNext();
}

bool cFileFinder::FindNext() {
  if (!dir_) return false;
  // Entries come in the order readdir gives them; the first that Matches ends the step.
  while (const struct dirent* entry = readdir(dir_)) {
    if (Matches(*entry)) return true;
  }
  return false;
}

bool cFileFinder::Matches(const struct dirent& entry) {
  std::string name = entry.d_name;
  // FNM_PERIOD lets a leading '.' match only a literal '.', so "*" skips hidden names; "." and
  // ".." are always skipped.
  if (name == "." || name == ".." || fnmatch(wildcard_.c_str(), name.c_str(), FNM_PERIOD) != 0) {
    return false;
  }
  std::string path = JoinPath(folder_, name);
  struct stat info {};
  // stat follows links; an entry that vanished or whose link is broken is skipped.
  if (stat(path.c_str(), &info) != 0) return false;
  std::uint32_t attributes = AttributesOf(name, info, path);
  // An entry is kept when any of its bits is in mask_. With kFileExistsMask 0x8A5
  // (0x800|0x80|0x20|0x04|0x01), a file (0x20) matches, a writable directory (0x10) does not, and
  // a read-only directory (0x11) does through bit 0x01.
  if ((attributes & mask_) == 0 && !((mask_ & FILE_ATTRIBUTE_NORMAL) && attributes == 0)) {
    return false;
  }
  name_ = name;
  attributes_ = attributes;
  size_ = static_cast<std::uint64_t>(info.st_size);
  // creation_ takes st_ctim, the time of the last status change.
  creation_ = FileTimeOf(info.st_ctim);
  last_access_ = FileTimeOf(info.st_atim);
  last_write_ = FileTimeOf(info.st_mtim);
  return true;
}

void cFileFinder::FindClose() {
  if (dir_) closedir(dir_);
  dir_ = nullptr;
}

// The path is used as a pattern, so wildcards in it match too; a writable directory does not count
// as existing.
bool FileExists(const std::string& path) {
  cFileFinder finder;
  return finder.FindFirst(path, kFileExistsMask);
}

std::uint32_t GetFileSizeByName(const std::string& path) {
  cFileFinder finder;
  // The size is cut to 32 bits, and 0 also means nothing matched.
  return finder.FindFirst(path, kFileExistsMask) ? static_cast<std::uint32_t>(finder.Size()) : 0;
}

bool FindFileName(const std::string& path, std::string& name) {
  cFileFinder finder;
  bool found = finder.FindFirst(path, kFileExistsMask);
  // Only the matched file name is returned, without the folder.
  name = found ? finder.Name() : path;
  return found;
}

std::uint32_t DeleteFileCode(const std::string& path) {
  errno = 0;
  return unlink(path.c_str()) == 0 ? 0 : LastErrorCode();
}

std::uint32_t MoveFileCode(const std::string& from, const std::string& to) {
  errno = 0;
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : LastErrorCode();
}

std::uint32_t CopyFileCode(const std::string& from, const std::string& to) {
  errno = 0;
  int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return LastErrorCode();
  // O_EXCL makes an existing `to` fail with EEXIST before anything is written to it.
  int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (out < 0) {
    std::uint32_t code = LastErrorCode();
    close(in);
    return code;
  }
  std::uint32_t code = CopyRest(in, out);
  // A failing close of the target counts only when the copy itself succeeded, so the first error
  // is kept.
  if (close(out) != 0 && code == 0) code = LastErrorCode();
  close(in);
  // The target was created by this call, so a partly written copy is removed.
  if (code != 0) unlink(to.c_str());
  return code;
}
