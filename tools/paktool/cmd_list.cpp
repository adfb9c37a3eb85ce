// paktool list: the directory of a pak, for people or for scripts.
#include "paktool/commands.h"
#include "paktool/listing.h"
#include "paktool/open_pak.h"

namespace paktool {

int RunList(Arguments& args) {
  const std::string format = args.Option("--format").value_or("text");
  if (format != "text" && format != "tsv" && format != "json")
    throw UsageError("--format is text, tsv or json, not '" + format + "'");
  const auto& words = args.Positional(1, 1);
  auto pak = OpenPak(words[0]);
  if (format == "tsv") {
    ListPakTsv(*pak, args.out);
  } else if (format == "json") {
    ListPakJson(*pak, args.out);
  } else {
    ListPak(*pak, args.out);
  }
  return 0;
}

}  // namespace paktool
