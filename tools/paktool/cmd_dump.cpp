// paktool dump: every typed record of a pak.
#include "paktool/commands.h"
#include "paktool/listing.h"
#include "paktool/open_pak.h"

namespace paktool {

int RunDump(Arguments& args) {
  const auto& words = args.Positional(1, 1);
  auto pak = OpenPak(words[0]);
  DumpPak(*pak, args.out);
  return 0;
}

}  // namespace paktool
