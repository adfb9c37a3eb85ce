// Path splitting and joining, and the program's own path.
#include "foundation/paths.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace {

// The variable counts only when it is an absolute path; otherwise HOME plus the fallback is used,
// or /tmp when HOME is unset or empty, with "saverhost" appended either way.
std::string XdgFolder(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  if (value && *value == '/') return JoinPath(value, "saverhost");
  const char* home = std::getenv("HOME");
  return JoinPath(JoinPath(home && *home ? home : "/tmp", fallback), "saverhost");
}

}  // namespace

void SplitPath(const std::string& path, std::string* folder, std::string* name) {
  // "a/b/c.txt" gives "a/b" and "c.txt"; without a '/' the folder is empty and the name is the
  // whole path.
  std::size_t cut = path.rfind('/');
  if (folder) *folder = cut == std::string::npos ? std::string() : path.substr(0, cut);
  if (name) *name = cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  std::string out = folder;
  if (!name.empty()) {
    // An empty name returns the folder unchanged.
    if (!out.empty() && out.back() != '/') out += '/';
    out += name;
  }
  return out;
}

bool IsBareFileName(const std::string& name) {
  // A backslash is refused as well, and so is an embedded NUL.
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}

std::string ProgramPath() {
  std::error_code ec;
  // Empty when the link cannot be read.
  auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : path.string();
}

std::string UserStateFolder() {
  std::string folder = XdgFolder("XDG_STATE_HOME", ".local/state");
  std::error_code ec;
  // Errors are ignored; the folder is returned even if it could not be created.
  std::filesystem::create_directories(folder, ec);
  return folder;
}

std::string UserConfigFolder() {
  return XdgFolder("XDG_CONFIG_HOME", ".config");
}
