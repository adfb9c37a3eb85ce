// Reading the tool's command-line words into options and operands.
#include "paktool/arguments.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "pak/pak_format.h"

namespace paktool {

std::optional<std::string> Arguments::Option(const std::string& name) {
  auto it = std::find(words_.begin(), words_.end(), name);
  if (it == words_.end()) return std::nullopt;
  if (it + 1 == words_.end()) throw UsageError("option " + name + " needs a value");
  std::string value = *(it + 1);
  words_.erase(it, it + 2);
  return value;
}

const std::vector<std::string>& Arguments::Positional(std::size_t min, std::size_t max) {
  for (const std::string& word : words_)
    if (word.size() > 1 && word[0] == '-' && word != "-")
      throw UsageError("unknown option " + word);
  if (words_.size() < min || words_.size() > max) throw UsageError("wrong number of arguments");
  return words_;
}

std::uint32_t ParseTag(const std::string& text) {
  if (text.empty() || text.size() > 4 || text.find('\0') != std::string::npos)
    throw UsageError("a tag has one to four characters: '" + text + "'");
  return MakeTag(text);
}

long ParseNumber(const std::string& text, long low, long high, const std::string& what) {
  char* end = nullptr;
  errno = 0;
  long value = std::strtol(text.c_str(), &end, 0);
  if (text.empty() || *end != '\0' || errno != 0 || value < low || value > high)
    throw UsageError("bad " + what + ": '" + text + "'");
  return value;
}

std::int32_t ParseIndex(const std::string& text, bool allowNew) {
  if (allowNew && text == "new") return PAK_NEW_INDEX;
  return static_cast<std::int32_t>(ParseNumber(text, INT32_MIN, INT32_MAX, "index"));
}

}  // namespace paktool
