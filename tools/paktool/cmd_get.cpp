// paktool get: one chunk to standard output or to a file.
#include <stdexcept>

#include "foundation/file.h"
#include "pak/pak_file.h"
#include "paktool/commands.h"
#include "paktool/open_pak.h"
#include "paktool/safe_write.h"

namespace paktool {

namespace {

void Print(const std::vector<std::uint8_t>& bytes, std::uint32_t tag, Arguments& args) {
  if (tag == TAG_PSTR && args.outIsTerminal) {
    // A person reads a text, not its terminator.
    const std::string text(bytes.begin(), bytes.end());
    args.out << text.c_str() << "\n";
    return;
  }
  args.out.write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int RunGet(Arguments& args) {
  std::optional<std::string> output = args.Option("-o");
  const auto& words = args.Positional(3, 3);
  std::uint32_t tag = ParseTag(words[1]);
  std::int32_t index = ParseIndex(words[2]);
  auto pak = OpenPak(words[0]);
  if (pak->Find(tag, index) < 0)
    throw std::runtime_error("no chunk " + words[1] + " " + words[2] + " in " + words[0]);
  if (!output) {
    Print(pak->Get(tag, index), tag, args);
    return args.out ? 0 : 1;
  }
  RefuseOverwrite(*output, words[0]);
  // Streamed: a module file may be larger than any buffer wanted in memory.
  std::uint64_t size = 0;
  StreamNewFile(*output, [&](cFile& file) {
    pak->CopyChunkToFile(tag, index, file);
    size = file.GetSize();
  });
  args.Report("wrote " + *output + ": " + std::to_string(size) + " bytes");
  return 0;
}

}  // namespace paktool
