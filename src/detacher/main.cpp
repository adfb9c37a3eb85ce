// The launcher: starts a command in a session of its own, without a shell, and exits at once.
#include <iostream>
#include <string>
#include <vector>

#include "foundation/process.h"
#include "foundation/version.h"

namespace {

constexpr const char* kUsage = "usage: detacher COMMAND [ARGUMENT...]\n";
constexpr const char* kHelp =
    "Starts COMMAND with its ARGUMENTs in a session of its own, without a shell, with its\n"
    "standard input and output on /dev/null, and exits 0 at once, whether it started or not\n"
    "(why not is said on standard error). A COMMAND given alone is taken as a whole\n"
    "command line and split into words as a shell would, without running one.\n"
    "\n"
    "  -h, --help   show this help\n"
    "  --version    show the version\n"
    "\n"
    "See man detacher.\n";

// The command's words: the arguments themselves, or a single argument split as a command line.
bool CommandWords(const std::vector<std::string>& arguments, std::vector<std::string>& words) {
  if (arguments.size() > 1) {
    words = arguments;
    return true;
  }
  return SplitCommandLine(arguments[0], words);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  // Callers rely on exit code 0 whatever happens; the reasons go to standard error.
  if (arguments.empty()) {
    std::cerr << kUsage;
    return 0;
  }
  if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
    std::cout << kUsage << kHelp;
    return 0;
  }
  if (arguments.size() == 1 && arguments[0] == "--version") {
    std::cout << "detacher " << kSaverhostVersion << "\n";
    return 0;
  }
  std::vector<std::string> words;
  std::string why;
  if (!CommandWords(arguments, words)) {
    std::cerr << "detacher: cannot read the command line (unbalanced quotes?): " << arguments[0]
              << "\n";
  } else if (!StartProgram(words, false, &why)) {
    std::cerr << "detacher: not started: " << why << "\n";
  }
  return 0;
}
