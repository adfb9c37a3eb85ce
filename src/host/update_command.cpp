// The command line of the headless update.
#include "host/update_command.h"

#include <algorithm>
#include <cstdint>
#include <ostream>

#include "foundation/command_arguments.h"
#include "host/headless_update.h"
#include "host/help.h"

namespace {

// The content window's automatic update downloads everything scheduled.
constexpr const char* kDefaultMode = "1";

// Only the exact one-character strings pass, so "01", " 1" or "" throw. The digit minus '0' gives
// 0, 1 or 2.
std::uint8_t ParseMode(const std::string& text) {
  if (text != "0" && text != "1" && text != "2")
    throw UsageError("--mode is 0, 1 or 2, not '" + text + "'");
  return static_cast<std::uint8_t>(text[0] - '0');
}

}  // namespace

// Only a word equal to "--update" counts; "--update=1" or "-update" do not.
bool IsUpdateCommand(const std::vector<std::string>& words) {
  return std::find(words.begin(), words.end(), "--update") != words.end();
}

int RunUpdateCommand(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
  std::uint8_t mode = 0;
  // A UsageError from the argument parser or from ParseMode ends here with exit code 2. Only a
  // command line that parses reaches RunHeadlessUpdate, whose result becomes the exit code.
  try {
    cCommandArguments arguments(words);
    arguments.Flag("--update");
    // Without --mode, the default "1" passes through the same check as a given value.
    mode = ParseMode(arguments.Option("--mode").value_or(kDefaultMode));
    arguments.Positional(0, 0);
  } catch (const UsageError& error) {
    err << "saverhost: " << error.what() << "\n";
    PrintUsage(err);
    return 2;
  }
  return RunHeadlessUpdate(mode, out, err);
}
