#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// A mistake in the command line; the program prints its usage with it and exits 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The words of a command line, read as Unix tools read theirs: options in any order, given as
// "--name value" or "--name=value", and "--" ending the options. Options are taken out by name
// first; what remains are the positional words.
class cCommandArguments {
 public:
  explicit cCommandArguments(std::vector<std::string> words);

  // The value of option `name` (taken out), the last one when it is given more than once;
  // nothing when it is absent.
  std::optional<std::string> Option(const std::string& name);
  // Whether the flag `name` is given (taken out).
  bool Flag(const std::string& name);
  // The positional words; a usage error unless there are between min and max of them, or when
  // an unknown option is left.
  const std::vector<std::string>& Positional(std::size_t min, std::size_t max);

 private:
  std::vector<std::string> words_;  // before "--"
  std::vector<std::string> rest_;   // after "--": positional whatever they look like
  std::vector<std::string> positional_;
};

// Whether the word looks like an option rather than a value: "-x" or "--name", but not "-" nor a
// negative number.
bool IsOptionWord(const std::string& word);
