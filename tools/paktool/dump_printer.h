#pragma once
#include <cstdint>
#include <ostream>
#include <string>

#include "pak/pak_file.h"
#include "pak/records.h"

namespace paktool {

// Prints the fields of one record, one per line, indented under its heading.
class cDumpPrinter {
 public:
  cDumpPrinter(cPakFile& pak, std::ostream& out) : pak_(pak), out_(out) {}

  void Heading(const std::string& text) { out_ << text << "\n"; }
  void Number(const char* name, std::int64_t value);
  void Hex(const char* name, std::uint32_t value);
  // A number or hexadecimal value with the name that manifests give it, when it has one.
  void Named(const char* name, std::int64_t value, const std::string& meaning);
  void HexNamed(const char* name, std::uint32_t value, const std::string& meaning);
  // A picture record's index, "none" when negative.
  void Picture(const char* name, std::int32_t index);
  void TagField(const char* name, std::uint32_t tag);
  void Rect(const char* name, const PakRect& rect);
  // A date and time in FILETIME units, with its raw value.
  void Time(const char* name, std::uint64_t value);
  // A text reference: its "PSTR" index and the text, or why it cannot be read.
  void Text(const char* name, const PakTextRef& ref);
  void Line(const std::string& text) { out_ << "  " << text << "\n"; }

 private:
  cPakFile& pak_;
  std::ostream& out_;
};

}  // namespace paktool
