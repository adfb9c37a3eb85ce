// The screen saver's start from its switches. Its windows have not joined this program yet, so
// every such start is still answered with the usage.
#include "host/start_saver.h"

#include <iostream>

#include "host/help.h"

int StartSaver(int, char**) {
  PrintUsage(std::cerr);
  return 2;
}
