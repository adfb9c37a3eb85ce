// Printing record fields one per line under their heading.
#include "paktool/dump_printer.h"

#include <cstdio>

#include "foundation/date_time.h"
#include "paktool/listing.h"

namespace paktool {

void cDumpPrinter::Number(const char* name, std::int64_t value) {
  out_ << "  " << name << ": " << value << "\n";
}

void cDumpPrinter::Hex(const char* name, std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", value);
  out_ << "  " << name << ": " << text << "\n";
}

void cDumpPrinter::TagField(const char* name, std::uint32_t tag) {
  out_ << "  " << name << ": \"" << PrintableTag(tag) << "\"\n";
}

void cDumpPrinter::Rect(const char* name, const PakRect& rect) {
  out_ << "  " << name << ": " << rect.left << ", " << rect.top << ", " << rect.right << ", "
       << rect.bottom << "\n";
}

void cDumpPrinter::Time(const char* name, std::uint64_t value) {
  DateParts parts = ToParts(value);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", parts.year, parts.month,
                parts.day, parts.hour, parts.minute, parts.second);
  out_ << "  " << name << ": " << text << " (" << value << ")\n";
}

void cDumpPrinter::Text(const char* name, const PakTextRef& ref) {
  out_ << "  " << name << ": ";
  if (ref.index < 0) {
    out_ << "none\n";
    return;
  }
  PakStringRef text;
  try {
    pak_.LoadText(ref, text);
    out_ << "#" << ref.index << " \"" << text.str() << "\"\n";
  } catch (const std::exception& e) {
    out_ << "#" << ref.index << " <" << e.what() << ">\n";
  }
}

}  // namespace paktool
