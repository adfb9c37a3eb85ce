// Temporary folders made with mkdtemp under $TMPDIR, and whole-file reads and writes for tests.
#include "support/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

TempFolder::TempFolder() {
  // mkdtemp replaces the trailing XXXXXX in place, so the pattern must be writable and end in
  // exactly those six characters.
  std::string pattern = (std::filesystem::temp_directory_path() / "saverhost-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // The error_code overload keeps the destructor from throwing; a folder that cannot be removed is
  // left behind without notice.
  std::filesystem::remove_all(path_, ec);
}

void TempFolder::Empty() const {
  std::error_code ec;
  // Only the entries go; the folder itself stays, and an error ends or skips the removal without
  // throwing.
  for (const auto& entry : std::filesystem::directory_iterator(path_, ec)) {
    std::filesystem::remove_all(entry.path(), ec);
  }
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  // A file that cannot be opened yields an empty string.
  text << in.rdbuf();
  return text.str();
}

void WriteWholeFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}
