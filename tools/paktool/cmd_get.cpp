#include "foundation/atomic_file.h"
#include "foundation/file.h"
#include "pak/pak_file.h"
#include "paktool/commands.h"

namespace paktool {

int RunGet(Arguments& args) {
  std::optional<std::string> output = args.Option("-o");
  const auto& words = args.Positional(3, 3);
  std::uint32_t tag = ParseTag(words[1]);
  std::int32_t index = ParseIndex(words[2]);
  cPakFile pak(words[0], true);
  if (output) {
    // Streamed: a module file may be larger than any buffer wanted in memory.
    WriteFileAtomically(*output, [&](cFile& file) { pak.CopyChunkToFile(tag, index, file); });
    return 0;
  }
  std::vector<std::uint8_t> bytes = pak.Get(tag, index);
  args.out.write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
  return args.out ? 0 : 1;
}

}  // namespace paktool
