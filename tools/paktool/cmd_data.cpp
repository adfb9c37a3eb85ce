// paktool data and sync: data paks and sync files built from a manifest.
#include "paktool/commands.h"
#include "paktool/index_manifest.h"

namespace paktool {

int RunData(Arguments& args) {
  const auto& words = args.Positional(2, 2);
  BuildIndexPak(Manifest(words[1]), words[0], false);
  return 0;
}

int RunSync(Arguments& args) {
  const auto& words = args.Positional(2, 2);
  BuildIndexPak(Manifest(words[1]), words[0], true);
  return 0;
}

}  // namespace paktool
