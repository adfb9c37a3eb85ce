// cFile: one open file with the design's access modes, positions and error codes.
#include "foundation/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "foundation/errors.h"

// Takes the code from errno through LastErrorCode, so the failing call must come just before; an
// errno of 0 turns into ERR_NO_SYSTEM_INFO, and a given path follows the text after one blank.
void ThrowLastError(const std::string& path) {
  std::uint32_t code = LastErrorCode();
  throw cFileError(code, path.empty() ? ErrorText(code) : ErrorText(code) + " " + path);
}

// The share argument is ignored and the file is never created; only the GENERIC_WRITE bit chooses
// read-write over read-only.
void cFile::Open(const std::string& path, std::uint32_t access, std::uint32_t) {
  Close();
  int flags = (access & GENERIC_WRITE) ? O_RDWR : O_RDONLY;
  errno = 0;
  fd_ = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd_ < 0) ThrowLastError(path);
}

void cFile::Create(const std::string& path, std::uint32_t, std::uint32_t) {
  Close();
  errno = 0;
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) ThrowLastError(path);
}

// O_EXCL makes the existence check and the creation one step, so a file that already exists gives
// false instead of a throw and is left untouched.
bool cFile::CreateNew(const std::string& path) {
  Close();
  errno = 0;
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd_ < 0 && errno == EEXIST) return false;
  if (fd_ < 0) ThrowLastError(path);
  return true;
}

// Returns close's own result, or 0 when nothing is open; fd_ is reset even when close fails, so a
// second Close does nothing.
int cFile::Close() {
  if (fd_ < 0) return 0;
  int result = ::close(fd_);
  fd_ = -1;
  return result;
}

void cFile::Read(void* buffer, std::uint32_t count) {
  auto* out = static_cast<char*>(buffer);
  std::uint32_t done = 0;
  while (done < count) {
    errno = 0;
    ssize_t n = ::read(fd_, out + done, count - done);
    // An interrupted read is retried. A 0 means the file ended early: reading 100 bytes with 40
    // left takes the 40 and then throws ERR_EOF, with the position already moved past them.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ThrowLastError();
    if (n == 0) throw cFileError(ERR_EOF, ErrorText(ERR_EOF));
    done += static_cast<std::uint32_t>(n);
  }
}

void cFile::Write(const void* buffer, std::uint32_t count) {
  const auto* in = static_cast<const char*>(buffer);
  std::uint32_t done = 0;
  while (done < count) {
    errno = 0;
    ssize_t n = ::write(fd_, in + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    // A write that returns 0 is treated as a failure, so the loop cannot spin forever; errno may
    // be 0 then, which gives ERR_NO_SYSTEM_INFO.
    if (n <= 0) ThrowLastError();
    done += static_cast<std::uint32_t>(n);
  }
}

std::uint32_t cFile::Seek(std::int64_t distance, std::uint32_t origin) {
  static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  errno = 0;
  // An origin past FILE_END never indexes kWhence; it yields -1 without any call, so errno must be
  // set below. The position is cut to 32 bits on return.
  off_t pos = origin <= FILE_END ? ::lseek(fd_, distance, kWhence[origin]) : -1;
  if (pos < 0) {
    if (errno == 0) errno = EINVAL;
    ThrowLastError();
  }
  return static_cast<std::uint32_t>(pos);
}

void cFile::Truncate() {
  errno = 0;
  // Cuts the file at the current position: after writing 10 bytes at the start of a 50-byte file,
  // the file keeps 10 bytes.
  off_t pos = ::lseek(fd_, 0, SEEK_CUR);
  if (pos < 0 || ::ftruncate(fd_, pos) != 0) ThrowLastError();
}

std::uint32_t cFile::GetSize() {
  struct stat info {};
  errno = 0;
  if (::fstat(fd_, &info) != 0) ThrowLastError();
  if (static_cast<std::uint64_t>(info.st_size) > UINT32_MAX) {
    errno = EFBIG;
    ThrowLastError();
  }
  return static_cast<std::uint32_t>(info.st_size);
}

void cFile::Flush() {
  errno = 0;
  if (::fsync(fd_) != 0) ThrowLastError();
}

void CopyFileBytes(cFile& source, cFile& target, std::uint32_t count) {
  if (count == 0) return;
  // The buffer is no larger than the copy needs; 20000 bytes go as 8192, 8192 and 3616.
  std::vector<char> buffer(std::min<std::uint32_t>(count, 8192));
  while (count > 0) {
    auto piece = std::min<std::uint32_t>(count, static_cast<std::uint32_t>(buffer.size()));
    source.Read(buffer.data(), piece);
    target.Write(buffer.data(), piece);
    count -= piece;
  }
}

std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
  cFile file;
  file.Open(path, GENERIC_READ, FILE_SHARE_READ);
  // Closes the file on every way out, including throws from GetSize and Read.
  cFileCloser closer(file);
  std::uint32_t size = 0;
  try {
    size = file.GetSize();
  } catch (const cFileError& e) {
    throw cFileError(e.Code(), std::string(e.what()) + " " + path);
  }
  std::vector<std::uint8_t> bytes(size);
  // If the file shrank after GetSize, this throws ERR_EOF.
  file.Read(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  return bytes;
}
