// Reading INI files whole: sections, names and values.
#include "foundation/ini_file.h"

#include <strings.h>

#include <fstream>

namespace ini {

// Returns empty when every character is blank; " a b\r" becomes "a b", which also handles CRLF
// lines.
std::string Trim(const std::string& text) {
  const char* blanks = " \t\r";
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool SameName(const std::string& a, const std::string& b) {
  return strcasecmp(a.c_str(), b.c_str()) == 0;
}

}  // namespace ini

using ini::SameName;
using ini::Trim;

// entries_ is cleared first, so a failed load leaves every value empty. Opening at the end lets
// tellg give the size, so an oversized file is rejected before any line is read; seekg then
// returns to the start.
bool cIniFile::Load(const std::string& path) {
  entries_.clear();
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file || static_cast<std::size_t>(file.tellg()) > kMaxSize) return false;
  file.seekg(0);
  std::string line, section;
  while (std::getline(file, line)) {
    line = Trim(line);
    // ';' starts a comment only as the first character after trimming.
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      const std::size_t end = line.find(']');
      // "[ Main ]" gives "Main"; text after ']' is ignored, and a header without ']' takes the
      // rest of the line. Lines before any header belong to the empty section.
      section = Trim(line.substr(1, end == std::string::npos ? std::string::npos : end - 1));
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    // Duplicates are all kept in file order, which lets ReadString's first match win.
    entries_.push_back({section, Trim(line.substr(0, equals)), Trim(line.substr(equals + 1))});
  }
  return true;
}

std::string cIniFile::ReadString(const std::string& section, const std::string& name) const {
  for (const Entry& entry : entries_) {
    // A linear scan in file order.
    if (SameName(entry.section, section) && SameName(entry.name, name)) return entry.value;
  }
  return {};
}
