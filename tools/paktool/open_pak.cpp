// Opening the paks that a user names, with messages about the user's file.
#include "paktool/open_pak.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace paktool {

// A folder is refused first. A plain ifstream open then turns a missing or unreadable file into
// the system's errno message. Any exception from the cPakFile constructor becomes a single "not a
// pak file" message.
std::unique_ptr<cPakFile> OpenPak(const std::string& path) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error))
    throw std::runtime_error(path + ": a folder, not a pak file");
  if (!std::ifstream(path)) throw std::runtime_error(path + ": " + std::strerror(errno));
  try {
    return std::make_unique<cPakFile>(path, true);
  } catch (const std::exception&) {
    throw std::runtime_error(path + ": not a pak file, or a damaged one");
  }
}

void RefuseOverwrite(const std::string& output, const std::string& input) {
  std::error_code error;
  // If either path does not exist, equivalent with an error_code gives false, so a new output file
  // passes.
  if (std::filesystem::equivalent(output, input, error))
    throw std::runtime_error("the output " + output + " is one of the inputs (" + input +
                             "); name another output file");
}

}  // namespace paktool
