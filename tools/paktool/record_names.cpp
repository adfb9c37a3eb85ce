// The names of record values, shared by the manifest readers and dump.
#include "paktool/record_names.h"

#include "engine/index_record.h"

namespace paktool {

namespace {

constexpr std::uint32_t kF1 = 0x70;  // Windows virtual-key code of F1; F24 is 0x87

}  // namespace

// Each table is a function-local static, built on first call and returned by reference, so all
// callers share one table.
const NameTable& RecordKindNames() {
  static const NameTable names = {{"regular", KIND_REGULAR},
                                  {"interleaved", KIND_INTERLEAVED},
                                  {"auxiliary", KIND_AUXILIARY},
                                  {"application", KIND_APPLICATION}};
  return names;
}

const NameTable& RecordFlagNames() {
  static const NameTable names = {
      {"enabled", FLAG_ENABLED},       {"available", FLAG_AVAILABLE},
      {"scheduled", FLAG_SCHEDULED},   {"installed", FLAG_INSTALLED},
      {"deleted", FLAG_DELETED},       {"resetCounters", FLAG_RESET_COUNTERS},
      {"onlineOnly", FLAG_ONLINE_ONLY}};
  return names;
}

const NameTable& KeyKindNames() {
  static const NameTable names = {{"interactive", 1}, {"command", 2}};
  return names;
}

// Searches linearly by value because the map is keyed by name; if two names share a value, the
// alphabetically first one wins.
std::string NameOf(const NameTable& names, std::uint32_t value) {
  for (const auto& [name, number] : names)
    if (number == value) return name;
  return "";
}

std::string FlagNames(std::uint32_t flags) {
  std::string text;
  // Names come out in the map's alphabetical order, not bit order: enabled plus deleted gives
  // "deleted, enabled". Bits without a name are dropped, and zero gives "".
  for (const auto& [name, bit] : RecordFlagNames())
    if (flags & bit) text += (text.empty() ? "" : ", ") + name;
  return text;
}

std::string KeyName(std::uint32_t code) {
  if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9'))
    return std::string(1, static_cast<char>(code));
  // For example, kF1 + 11 gives "F12".
  if (code >= kF1 && code < kF1 + 24) return "F" + std::to_string(code - kF1 + 1);
  return "";
}

bool KeyFromName(const std::string& name, std::uint32_t& code) {
  // Tries every code from '0' through F24, so the names accepted are exactly those KeyName
  // produces.
  for (std::uint32_t c = '0'; c < kF1 + 24; ++c) {
    // The codes between '9' and 'A' name as "", so without this test an empty name would match one
    // of them.
    if (!name.empty() && KeyName(c) == name) {
      code = c;
      return true;
    }
  }
  return false;
}

}  // namespace paktool
