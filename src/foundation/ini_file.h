#pragma once
#include <string>
#include <utility>
#include <vector>

// The INI line rules that the reader and the program's .ini writer share: blanks (space, tab,
// CR) around names and values do not count, and names match without regard to case.
namespace ini {
std::string Trim(const std::string& text);
bool SameName(const std::string& a, const std::string& b);
}  // namespace ini

// An INI file read whole: [section] lines and name=value lines, ';' comments. Section and value
// names match without regard to case and the first of equal names wins, as the system's own
// profile reader does; blanks around names and values are dropped.
class cIniFile {
 public:
  // False when the file cannot be read or is larger than kMaxSize; then every value is empty.
  bool Load(const std::string& path);
  // The value, or empty when the section or the name is missing.
  std::string ReadString(const std::string& section, const std::string& name) const;

  static constexpr std::size_t kMaxSize = 1024 * 1024;

 private:
  struct Entry {
    std::string section, name, value;
  };
  std::vector<Entry> entries_;
};
