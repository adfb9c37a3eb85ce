// paktool data and sync: the commands over the index manifest builder.
#include "paktool/commands.h"
#include "paktool/index_manifest.h"

namespace paktool {

int RunData(Arguments& args) {
  const auto& words = args.Positional(2, 2);
  args.Report("wrote " + words[0] + ": " + BuildIndexPak(Manifest(words[1]), words[0], false));
  return 0;
}

int RunSync(Arguments& args) {
  const bool keepEmpty = args.Flag("--keep-empty-editions");
  const auto& words = args.Positional(2, 2);
  args.Report("wrote " + words[0] + ": " +
              BuildIndexPak(Manifest(words[1]), words[0], true, keepEmpty));
  return 0;
}

}  // namespace paktool
