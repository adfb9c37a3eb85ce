// The saverhost program: help, version and the headless update are answered here; any other
// command line starts the screen saver.
#include <iostream>
#include <string>
#include <vector>

#include "host/composition_root.h"
#include "host/help.h"
#include "host/start_saver.h"
#include "host/update_command.h"

int main(int argc, char** argv) {
  InstallImplementations();
  const std::vector<std::string> words(argv + 1, argv + argc);
  if (words.size() == 1 && (words[0] == "--help" || words[0] == "-h")) {
    PrintHelp(std::cout);
    return 0;
  }
  if (words.size() == 1 && words[0] == "--version") {
    PrintVersion(std::cout);
    return 0;
  }
  if (IsUpdateCommand(words)) return RunUpdateCommand(words, std::cout, std::cerr);
  return StartSaver(argc, argv);
}
