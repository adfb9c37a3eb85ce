// paktool create: a new, empty pak.
#include <stdexcept>

#include "foundation/file_finder.h"
#include "pak/pak_file.h"
#include "paktool/commands.h"
#include "paktool/safe_write.h"

namespace paktool {

// ParseNumber limits compression to 0..2 and scrambling to 0..1; the narrowing casts are therefore
// lossless, and the plain scheme is refused separately below.
int RunCreate(Arguments& args) {
  std::uint8_t compression = static_cast<std::uint8_t>(
      ParseNumber(args.Option("--compression").value_or("2"), 0, 2, "compression scheme"));
  std::uint8_t scrambling = static_cast<std::uint8_t>(
      ParseNumber(args.Option("--scrambling").value_or("0"), 0, 1, "scrambling scheme"));
  const bool force = args.Flag("--force");
  if (compression == PAK_COMPRESSION_PLAIN) throw UsageError("compression is 0 or 2");
  const auto& words = args.Positional(1, 1);
  // An existing file is an error unless --force is given; with it the file is replaced by an empty
  // pak.
  if (FileExists(words[0]) && !force)
    throw std::runtime_error(words[0] + " exists; give --force to replace it with an empty pak");
  // The lambda only constructs a read-write cPakFile at the path WriteNewFile passes, so the
  // result holds just what a new pak writes at open or close.
  WriteNewFile(words[0], [&](const std::string& temp) {
    cPakFile pak(temp, false, scrambling, compression, PAK_READ_WRITE);
  });
  args.Report("wrote " + words[0] + ": empty pak, compression " + std::to_string(compression) +
              ", scrambling " + std::to_string(scrambling));
  return 0;
}

}  // namespace paktool
