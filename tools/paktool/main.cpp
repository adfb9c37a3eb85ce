// The paktool program: runs one subcommand.
#include <iostream>

#include "paktool/commands.h"

int main(int argc, char** argv) {
  return paktool::RunPaktool({argv + 1, argv + argc}, std::cout, std::cerr);
}
