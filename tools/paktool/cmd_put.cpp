// paktool put: stores a file or a text as one chunk; prints the index it used.
#include "foundation/file.h"
#include "paktool/commands.h"
#include "paktool/open_pak.h"
#include "paktool/safe_write.h"

namespace paktool {

int RunPut(Arguments& args) {
  std::optional<std::string> file = args.Option("--file");
  std::optional<std::string> text = args.Option("--text");
  const auto& words = args.Positional(3, 3);
  std::uint32_t tag = ParseTag(words[1]);
  std::int32_t index = ParseIndex(words[2], true);
  if (file.has_value() == text.has_value()) throw UsageError("give either --file or --text");
  std::vector<std::uint8_t> bytes;
  if (file) {
    RefuseOverwrite(words[0], *file);
    bytes = ReadFileBytes(*file);
  } else {
    bytes.assign(text->begin(), text->end());
    bytes.push_back(0);  // a text is stored as a string, with its terminator
  }
  std::int32_t used = 0;
  ChangePak(words[0], [&](cPakFile& pak) { used = pak.PutBytes(tag, index, bytes); });
  // The index is the result that scripts take, so it is the closing line, and -q leaves it.
  args.out << used << "\n";
  return 0;
}

}  // namespace paktool
