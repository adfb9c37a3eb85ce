// Starts its whole argument text as a detached command line and exits at once.
#include <string>

#include "foundation/process.h"

int main(int argc, char** argv) {
  std::string command_line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) command_line += ' ';
    command_line += argv[i];
  }
  if (!command_line.empty()) RunProcess("", command_line, false);
  return 0;
}
