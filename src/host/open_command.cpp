// Opening the commands that content asks for, without a shell.
#include "host/open_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>

#include "foundation/errors.h"
#include "foundation/process.h"
#include "platform/shell.h"

bool HasUriScheme(const std::string& text) {
  const std::size_t colon = text.find(':');
  // One letter before the colon would be a drive, never a scheme.
  if (colon == std::string::npos || colon < 2) return false;
  if (!std::isalpha(static_cast<unsigned char>(text[0]))) return false;
  for (std::size_t i = 1; i < colon; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

namespace {

// A document: a file that exists and is not a program.
bool IsDocument(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), X_OK) != 0;
}

std::optional<std::string> OpenAddress(const std::string& address) {
  const int code = platform::GetShell().OpenAddress(address);
  if (code == 0) return std::nullopt;
  return ErrorText(static_cast<std::uint32_t>(code));
}

}  // namespace

std::optional<std::string> OpenCommand(const std::string& file, const std::string& parameters) {
  if (HasUriScheme(file)) return OpenAddress(file);
  if (parameters.empty() && IsDocument(file) && file[0] == '/') return OpenAddress("file://" + file);
  if (RunProcess(file, parameters, false)) return std::nullopt;
  const std::string error = LastErrorText();
  return error.empty() ? std::string("The program could not be started.") : error;
}
