// paktool's listings of a pak's directory.
#include "paktool/listing.h"

#include <cstdio>
#include <iomanip>
#include <nlohmann/json.hpp>

namespace paktool {

// Takes bytes from the low end first. The loop stops at a zero byte only when every higher byte is
// zero too, so trailing zero padding is dropped while an inner zero prints as \x00. Example:
// 0x00434241 gives "ABC".
std::string PrintableTag(std::uint32_t tag) {
  std::string text;
  for (int i = 0; i < 4; ++i) {
    unsigned char c = static_cast<unsigned char>((tag >> (8 * i)) & 0xFF);
    if (c == 0 && (tag >> (8 * i)) == 0) break;
    // Spaces, control bytes, bytes of 127 and above, and the backslash are escaped, so each escape
    // can be read back without ambiguity.
    if (c > 32 && c < 127 && c != '\\') {
      text += static_cast<char>(c);
    } else {
      char escaped[5];
      // Five bytes hold "\xNN" plus the terminating zero.
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      text += escaped;
    }
  }
  return text;
}

// Fixed column widths that line up under the header. Deleted slots are listed as well, with "yes"
// in the last column.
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

// The same columns without padding. "deleted" is written as 1 or 0 so scripts can compare it
// directly.
void ListPakTsv(const cPakFile& pak, std::ostream& out) {
  const cPakDirectory& directory = pak.Directory();
  out << "tag\tindex\toffset\tstored\tunpacked\tcompression\tscrambling\tdeleted\n";
  for (std::uint32_t slot = 0; slot < directory.Count(); ++slot) {
    const PakDirectoryEntry& e = directory.Entry(static_cast<int>(slot));
    out << PrintableTag(e.tag) << "\t" << e.index << "\t" << e.offset << "\t" << e.storedSize
        << "\t" << e.unpackedSize << "\t" << int(e.compression) << "\t" << int(e.scrambling) << "\t"
        << (e.deleted ? 1 : 0) << "\n";
  }
}

// ordered_json keeps the keys in the order written. Sizes and offsets are cast to 32-bit types,
// and deleted becomes a JSON boolean.
void ListPakJson(const cPakFile& pak, std::ostream& out) {
  const cPakDirectory& directory = pak.Directory();
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (std::uint32_t slot = 0; slot < directory.Count(); ++slot) {
    const PakDirectoryEntry& e = directory.Entry(static_cast<int>(slot));
    list.push_back({{"tag", PrintableTag(e.tag)},
                    {"index", static_cast<std::int32_t>(e.index)},
                    {"offset", static_cast<std::uint32_t>(e.offset)},
                    {"stored", static_cast<std::uint32_t>(e.storedSize)},
                    {"unpacked", static_cast<std::uint32_t>(e.unpackedSize)},
                    {"compression", int(e.compression)},
                    {"scrambling", int(e.scrambling)},
                    {"deleted", e.deleted != 0}});
  }
  out << list.dump(2) << "\n";
}

}  // namespace paktool
