// paktool delete: removes one chunk and compacts the pak.
#include <stdexcept>

#include "paktool/commands.h"
#include "paktool/safe_write.h"

namespace paktool {

int RunDelete(Arguments& args) {
  const auto& words = args.Positional(3, 3);
  std::uint32_t tag = ParseTag(words[1]);
  std::int32_t index = ParseIndex(words[2]);
  ChangePak(words[0], [&](cPakFile& pak) {
    // Find gives a negative value for a missing chunk; throwing inside the change reports the pak,
    // tag and index instead of calling Delete on nothing.
    if (pak.Find(tag, index) < 0)
      throw std::runtime_error("no chunk " + words[1] + " " + words[2] + " in " + words[0]);
    pak.Delete(tag, index);
  });
  args.Report("wrote " + words[0] + ": deleted " + words[1] + " " + words[2]);
  return 0;
}

}  // namespace paktool
