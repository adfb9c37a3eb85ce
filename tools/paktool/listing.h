#pragma once
#include <cstdint>
#include <ostream>
#include <string>

#include "pak/pak_file.h"

namespace paktool {

// A tag as printable text: its characters, with \xNN for anything else.
std::string PrintableTag(std::uint32_t tag);

// One line per directory slot: tag, index, offset, stored size, unpacked size, compression
// and scrambling schemes, and the deleted flag.
void ListPak(const cPakFile& pak, std::ostream& out);
// The same for scripts: tab-separated with a header line, or one JSON array of objects.
void ListPakTsv(const cPakFile& pak, std::ostream& out);
void ListPakJson(const cPakFile& pak, std::ostream& out);

// Every typed record found in the pak, field by field, with its texts.
void DumpPak(cPakFile& pak, std::ostream& out);

}  // namespace paktool
