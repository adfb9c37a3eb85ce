#pragma once
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "foundation/command_arguments.h"

namespace paktool {

// The words after the subcommand's name, and where the subcommand prints.
class Arguments : public cCommandArguments {
 public:
  Arguments(std::vector<std::string> words, std::ostream& out, bool outIsTerminal = false)
      : cCommandArguments(std::move(words)), out(out), outIsTerminal(outIsTerminal) {
    // Both are read, so neither is left over as an unknown option.
    const bool shortForm = Flag("-q");
    const bool longForm = Flag("--quiet");
    quiet_ = shortForm || longForm;
  }

  // The closing line of a command that wrote a file ("wrote a.pak: ..."); -q silences it.
  void Report(const std::string& line) {
    if (!quiet_) out << line << "\n";
  }

  std::ostream& out;
  const bool outIsTerminal;

 private:
  bool quiet_ = false;
};

// A chunk tag of one to four characters.
std::uint32_t ParseTag(const std::string& text);
// A chunk index: a signed 32-bit number, decimal or 0x hexadecimal, or "new" for a new index
// when `allowNew`.
std::int32_t ParseIndex(const std::string& text, bool allowNew = false);
// A whole number in [low, high], decimal or 0x hexadecimal (a leading 0 is still decimal).
long ParseNumber(const std::string& text, long low, long high, const std::string& what);

}  // namespace paktool
