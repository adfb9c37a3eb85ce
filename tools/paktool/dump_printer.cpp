// Printing one record's fields for paktool dump.
#include "paktool/dump_printer.h"

#include <cstdio>

#include "foundation/date_time.h"
#include "paktool/listing.h"

namespace paktool {

void cDumpPrinter::Number(const char* name, std::int64_t value) {
  out_ << "  " << name << ": " << value << "\n";
}

void cDumpPrinter::Hex(const char* name, std::uint32_t value) {
  HexNamed(name, value, "");
}

void cDumpPrinter::Named(const char* name, std::int64_t value, const std::string& meaning) {
  out_ << "  " << name << ": " << value;
  if (!meaning.empty()) out_ << " (" << meaning << ")";
  out_ << "\n";
}

void cDumpPrinter::HexNamed(const char* name, std::uint32_t value, const std::string& meaning) {
  char text[16];
  // "0x%08X" makes 10 characters plus the terminator, within the 16-byte buffer: 255 prints as
  // 0x000000FF.
  std::snprintf(text, sizeof text, "0x%08X", value);
  out_ << "  " << name << ": " << text;
  if (!meaning.empty()) out_ << " (" << meaning << ")";
  out_ << "\n";
}

void cDumpPrinter::Picture(const char* name, std::int32_t index) {
  // A negative index gets "none"; otherwise the meaning is empty and Named prints no parentheses.
  Named(name, index, index < 0 ? "none" : "");
}

void cDumpPrinter::TagField(const char* name, std::uint32_t tag) {
  out_ << "  " << name << ": \"" << PrintableTag(tag) << "\"\n";
}

void cDumpPrinter::Rect(const char* name, const PakRect& rect) {
  out_ << "  " << name << ": " << rect.left << ", " << rect.top << ", " << rect.right << ", "
       << rect.bottom << "\n";
}

void cDumpPrinter::Time(const char* name, std::uint64_t value) {
  // ToParts splits the raw value into calendar fields; the formatted text is 19 characters, within
  // 32, and the raw value follows in parentheses.
  DateParts parts = ToParts(value);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", parts.year, parts.month,
                parts.day, parts.hour, parts.minute, parts.second);
  out_ << "  " << name << ": " << text << " (" << value << ")\n";
}

void cDumpPrinter::Text(const char* name, const PakTextRef& ref) {
  out_ << "  " << name << ": ";
  // A negative index means no text; LoadText is not called.
  if (ref.index < 0) {
    out_ << "none\n";
    return;
  }
  PakStringRef text;
  // A load failure is printed in angle brackets after the index instead of propagating, so one bad
  // reference leaves the record's other fields printed.
  try {
    pak_.LoadText(ref, text);
    out_ << "#" << ref.index << " \"" << text.str() << "\"\n";
  } catch (const std::exception& e) {
    out_ << "#" << ref.index << " <" << e.what() << ">\n";
  }
}

}  // namespace paktool
