// Reading the words of a command line: options by name, then positional words.
#include "foundation/command_arguments.h"

#include <algorithm>
#include <cctype>

cCommandArguments::cCommandArguments(std::vector<std::string> words) {
  // Only the first "--" splits the words: any later "--" stays in rest_ as a positional word.
  auto end = std::find(words.begin(), words.end(), "--");
  words_.assign(words.begin(), end);
  if (end != words.end()) rest_.assign(end + 1, words.end());
}

std::optional<std::string> cCommandArguments::Option(const std::string& name) {
  std::optional<std::string> value;
  const std::string joined = name + "=";
  // The index does not advance after an erase, so the word that slides into place is checked too.
  // Each match overwrites `value`, so for "--out a x --out=b", Option("--out") gives "b" and
  // leaves "x".
  for (std::size_t i = 0; i < words_.size();) {
    if (words_[i] == name) {
      // The next word is taken as the value whatever it looks like: "--out --verbose" gives
      // "--verbose".
      if (i + 1 == words_.size()) throw UsageError("option " + name + " needs a value");
      value = words_[i + 1];
      words_.erase(words_.begin() + static_cast<std::ptrdiff_t>(i),
                   words_.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    } else if (name.rfind("--", 0) == 0 && words_[i].rfind(joined, 0) == 0) {
      value = words_[i].substr(joined.size());
      words_.erase(words_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  return value;
}

bool cCommandArguments::Flag(const std::string& name) {
  // A flag written with a value is an error, e.g. "--quiet=1".
  for (const std::string& word : words_)
    if (word.rfind(name + "=", 0) == 0) throw UsageError("option " + name + " takes no value");
  const auto before = words_.size();
  std::erase(words_, name);
  return words_.size() != before;
}

const std::vector<std::string>& cCommandArguments::Positional(std::size_t min, std::size_t max) {
  // Words after "--" are exempt from this check.
  for (const std::string& word : words_)
    if (IsOptionWord(word)) throw UsageError("unknown option " + word);
  positional_ = words_;
  positional_.insert(positional_.end(), rest_.begin(), rest_.end());
  if (positional_.size() < min) throw UsageError("too few arguments");
  if (positional_.size() > max) throw UsageError("too many arguments");
  return positional_;
}

bool IsOptionWord(const std::string& word) {
  // "-5" and "-" count as values.
  return word.size() > 1 && word[0] == '-' && !std::isdigit(static_cast<unsigned char>(word[1]));
}
