#include "foundation/atomic_file.h"
#include "pak/pak_file.h"
#include "paktool/commands.h"

namespace paktool {

int RunCreate(Arguments& args) {
  std::uint8_t compression = static_cast<std::uint8_t>(
      ParseNumber(args.Option("--compression").value_or("2"), 0, 2, "compression scheme"));
  std::uint8_t scrambling = static_cast<std::uint8_t>(
      ParseNumber(args.Option("--scrambling").value_or("0"), 0, 1, "scrambling scheme"));
  if (compression == PAK_COMPRESSION_PLAIN) throw UsageError("compression is 0 or 2");
  const auto& words = args.Positional(1, 1);
  ReplaceFileAtomically(words[0], [&](const std::string& temp) {
    cPakFile pak(temp, false, scrambling, compression, PAK_READ_WRITE);
  });
  return 0;
}

}  // namespace paktool
