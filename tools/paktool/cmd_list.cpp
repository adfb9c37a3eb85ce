// paktool list: one line per chunk of a pak.
#include "paktool/commands.h"
#include "paktool/listing.h"

namespace paktool {

int RunList(Arguments& args) {
  const auto& words = args.Positional(1, 1);
  cPakFile pak(words[0], true);
  ListPak(pak, args.out);
  return 0;
}

}  // namespace paktool
