// paktool dump: prints a pak's records field by field.
#include "paktool/commands.h"
#include "paktool/listing.h"

namespace paktool {

int RunDump(Arguments& args) {
  const auto& words = args.Positional(1, 1);
  cPakFile pak(words[0], true);
  DumpPak(pak, args.out);
  return 0;
}

}  // namespace paktool
