#pragma once
#include <cstdint>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace paktool {

// A mistake in the command line; the tool prints the command's usage with it.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The words after the subcommand's name. Options are taken out by name first; what remains
// are the positional words.
class Arguments {
 public:
  Arguments(std::vector<std::string> words, std::ostream& out)
      : out(out), words_(std::move(words)) {}

  // The word after `name` (both removed), or nothing when the option is absent.
  std::optional<std::string> Option(const std::string& name);
  // The positional words; a usage error unless there are between min and max of them, or when
  // an unknown option is left.
  const std::vector<std::string>& Positional(std::size_t min, std::size_t max);

  std::ostream& out;

 private:
  std::vector<std::string> words_;
};

// A chunk tag of one to four characters.
std::uint32_t ParseTag(const std::string& text);
// A chunk index: a signed 32-bit number, or "new" for a new index when `allowNew`.
std::int32_t ParseIndex(const std::string& text, bool allowNew = false);
// A whole number in [low, high].
long ParseNumber(const std::string& text, long low, long high, const std::string& what);

}  // namespace paktool
