// The chunk listing's columns: tags, sizes and schemes as text.
#include "paktool/listing.h"

#include <cstdio>
#include <iomanip>

namespace paktool {

std::string PrintableTag(std::uint32_t tag) {
  std::string text;
  for (int i = 0; i < 4; ++i) {
    unsigned char c = static_cast<unsigned char>((tag >> (8 * i)) & 0xFF);
    if (c == 0 && (tag >> (8 * i)) == 0) break;
    if (c > 32 && c < 127 && c != '\\') {
      text += static_cast<char>(c);
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      text += escaped;
    }
  }
  return text;
}

void ListPak(const cPakFile& pak, std::ostream& out) {
  const cPakDirectory& directory = pak.Directory();
  out << "TAG       INDEX      OFFSET      STORED    UNPACKED COMPRESSION SCRAMBLING DELETED\n";
  for (std::uint32_t slot = 0; slot < directory.Count(); ++slot) {
    const PakDirectoryEntry& e = directory.Entry(static_cast<int>(slot));
    out << std::left << std::setw(6) << PrintableTag(e.tag) << std::right << std::setw(11)
        << e.index << std::setw(12) << e.offset << std::setw(12) << e.storedSize << std::setw(12)
        << e.unpackedSize << std::setw(12) << int(e.compression) << std::setw(11)
        << int(e.scrambling) << std::setw(8) << (e.deleted ? "yes" : "no") << "\n";
  }
}

}  // namespace paktool
