// Numbers and tags as paktool's command lines give them.
#include "paktool/arguments.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "pak/pak_format.h"

namespace paktool {

std::uint32_t ParseTag(const std::string& text) {
  // Text that is empty, longer than four characters or holds a NUL byte is refused before MakeTag
  // packs it.
  if (text.empty() || text.size() > 4 || text.find('\0') != std::string::npos)
    throw UsageError("a tag has one to four characters: '" + text + "'");
  return MakeTag(text);
}

long ParseNumber(const std::string& text, long low, long high, const std::string& what) {
  const bool negative = !text.empty() && text[0] == '-';
  const std::string digits = negative ? text.substr(1) : text;
  // Only more than two characters count as hex, so "0x" alone stays decimal: strtol reads 0, stops
  // at 'x', and the end check rejects it.
  const bool hex = digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
  const std::string body = hex ? digits.substr(2) : digits;
  char* end = nullptr;
  errno = 0;
  // Base 10 or 16 only: "010" is ten, as people mean it, not eight.
  long value = std::strtol(body.c_str(), &end, hex ? 16 : 10);
  // The first-character check refuses a sign or blank that strtol would skip or accept, as in
  // "--5" or "0x-5"; a hex letter in decimal, such as "a", passes it but strtol stops there, so
  // *end catches it.
  const bool wellFormed =
      !body.empty() && std::isxdigit(static_cast<unsigned char>(body[0])) && *end == '\0';
  // The sign is applied after parsing, so "-0x10" gives -16; digits beyond long's range set errno
  // and are refused.
  if (negative) value = -value;
  if (!wellFormed || errno != 0 || value < low || value > high)
    throw UsageError("bad " + what + ": '" + text + "' (a number from " + std::to_string(low) +
                     " to " + std::to_string(high) + ")");
  return value;
}

std::int32_t ParseIndex(const std::string& text, bool allowNew) {
  // "new" is only accepted with allowNew; otherwise it fails as a malformed number.
  if (allowNew && text == "new") return PAK_NEW_INDEX;
  return static_cast<std::int32_t>(ParseNumber(text, INT32_MIN, INT32_MAX, "index"));
}

}  // namespace paktool
