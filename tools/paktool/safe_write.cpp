// Writing paktool's output files so that a failure never leaves a half-written one.
#include "paktool/safe_write.h"

#include <cctype>
#include <stdexcept>

#include "foundation/atomic_file.h"
#include "foundation/file.h"
#include "paktool/open_pak.h"

namespace paktool {

namespace {

// The text with every temporary name of `path` ("<path>.tmp.<pid>.<n>") put back to `path`.
std::string WithoutTempNames(std::string text, const std::string& path) {
  const std::string mark = path + ".tmp.";
  auto digits = [&](std::size_t at) {
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
    return at;
  };
  for (std::size_t at; (at = text.find(mark)) != std::string::npos;) {
    std::size_t end = digits(at + mark.size());
    if (end + 1 < text.size() && text[end] == '.' && std::isdigit(static_cast<unsigned char>(text[end + 1])))
      end = digits(end + 1);
    text.replace(at, end - at, path);
  }
  return text;
}

// Runs `write`, which builds `path` under a temporary name. That file is ours, not the user's,
// so a message names the file the user gave instead.
template <class Write>
void NamingTheUsersFile(const std::string& path, Write write) {
  try {
    write();
  } catch (const std::runtime_error& error) {
    std::string text = WithoutTempNames(error.what(), path);
    if (text == error.what()) throw;
    throw std::runtime_error(text);
  }
}

}  // namespace

void WriteNewFile(const std::string& path, const std::function<void(const std::string&)>& build) {
  NamingTheUsersFile(path, [&] { ReplaceFileAtomically(path, build); });
}

void StreamNewFile(const std::string& path, const std::function<void(cFile&)>& write) {
  NamingTheUsersFile(path, [&] { WriteFileAtomically(path, write); });
}

void ChangePak(const std::string& path, const std::function<void(cPakFile&)>& change) {
  OpenPak(path);  // a clear message for a file that is no pak
  WriteNewFile(path, [&](const std::string& temp) {
    CopyFileAtomically(path, temp);
    cPakFile pak(temp, true, 0, 0, PAK_READ_WRITE);
    change(pak);
    // A compaction that fails must fail the command, naming the pak the user gave.
    try {
      pak.Close();
    } catch (const std::runtime_error& error) {
      throw std::runtime_error(path + ": cannot compact: " + error.what());
    }
  });
}

}  // namespace paktool
