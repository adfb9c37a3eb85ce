// Writing entries of the program's .ini file.
#include "host/ini_write.h"

#include <unistd.h>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "foundation/atomic_file.h"
#include "foundation/file.h"
#include "foundation/ini_file.h"
#include "foundation/paths.h"
#include "foundation/registry_store.h"

namespace {

using ini::SameName;
using ini::Trim;

// The section a "[name]" line opens; none for any other line.
std::optional<std::string> SectionOf(const std::string& line) {
  const std::string trimmed = Trim(line);
  // "  [ Main ] " gives "Main". "[]" gives an empty name, and a lone "[" is no section.
  if (trimmed.size() < 2 || trimmed.front() != '[' || trimmed.back() != ']') return std::nullopt;
  return Trim(trimmed.substr(1, trimmed.size() - 2));
}

bool IsKeyLine(const std::string& line, const std::string& key) {
  // Only the first '=' splits the line, and the trimmed name is compared regardless of case.
  const std::size_t equals = line.find('=');
  return equals != std::string::npos && SameName(Trim(line.substr(0, equals)), key);
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  // A missing or unreadable file yields no lines, so Edit then appends a new section.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Edit(const std::vector<std::string>& lines, const std::string& section,
                              const std::optional<std::string>& key,
                              const std::optional<std::string>& value) {
  std::vector<std::string> out;
  bool inSection = false, found = false, written = false;
  // The entry is written at most once; with no key or no value this only marks it written, which
  // drops the key.
  auto writeHere = [&] {
    if (key && value && !written) out.push_back(*key + "=" + *value);
    written = true;
  };
  for (const std::string& line : lines) {
    if (const auto name = SectionOf(line)) {
      // Leaving the matching section without having seen the key adds the entry at its end, before
      // the next header.
      if (inSection) writeHere();
      inSection = SameName(*name, section);
      found = found || inSection;
      // With no key, the header and every line of the section are left out.
      if (inSection && !key) continue;
      out.push_back(line);
      continue;
    }
    if (inSection && !key) continue;
    // Every line of the key in the section is dropped, and the first is replaced by the new entry,
    // so duplicates vanish.
    if (inSection && IsKeyLine(line, *key)) {
      writeHere();
      continue;
    }
    out.push_back(line);
  }
  if (inSection) writeHere();
  // A section that is absent is appended at the end, but only when there is both a key and a
  // value.
  if (!found && key && value) {
    out.push_back("[" + section + "]");
    out.push_back(*key + "=" + *value);
  }
  return out;
}

}  // namespace

std::string IniPathFor(const std::string& program) {
  std::string folder, name;
  SplitPath(program, &folder, &name);
  const std::size_t dot = name.rfind('.');
  // The last dot ends the name: "saver.bin" becomes "saver.ini", "a.b.c" becomes "a.b.ini", and a
  // name without a dot gets ".ini" added.
  if (dot != std::string::npos) name.erase(dot);
  return JoinPath(folder, name + ".ini");
}

std::string ProgramIniPath() {
  const std::string beside = IniPathFor(ProgramPath());
  std::string folder, name;
  SplitPath(beside, &folder, &name);
  if (::access(folder.c_str(), W_OK) == 0) return beside;
  const std::string store = registry::StoreFolder();
  std::error_code ignored;
  // Errors are ignored here; a folder that cannot be made shows up later as a failed write.
  std::filesystem::create_directories(store, ignored);
  return JoinPath(store, name);
}

bool WriteIniValue(const std::string& path, const std::string& section,
                   const std::optional<std::string>& key, const std::optional<std::string>& value) {
  std::ostringstream text;
  // Every line is ended by '\n', so a last line without one gains it.
  for (const std::string& line : Edit(ReadLines(path), section, key, value)) text << line << '\n';
  // Replaced whole, so a reader never sees half a file.
  try {
    WriteFileAtomically(path, [&](cFile& file) {
      const std::string bytes = text.str();
      file.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    });
    return true;
  } catch (const std::exception&) {
    return false;
  }
}
