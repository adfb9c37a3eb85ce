// The paktool program: inspects and builds pak files.
#include <unistd.h>

#include <iostream>

#include "paktool/commands.h"

int main(int argc, char** argv) {
  return paktool::RunPaktool({argv + 1, argv + argc}, std::cout, std::cerr, isatty(STDOUT_FILENO));
}
