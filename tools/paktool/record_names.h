#pragma once
#include <cstdint>
#include <map>
#include <string>

namespace paktool {

// The names that manifests give to record values, and that dump prints beside the numbers.
using NameTable = std::map<std::string, std::uint32_t>;

// Index record kinds ("regular", ...) and flags ("enabled", ...).
const NameTable& RecordKindNames();
const NameTable& RecordFlagNames();
// Key binding kinds: "interactive", "command".
const NameTable& KeyKindNames();

// The name of `value` in `names`, empty when it has none.
std::string NameOf(const NameTable& names, std::uint32_t value);
// The names of the flags set in `flags`, comma-separated.
std::string FlagNames(std::uint32_t flags);
// A key code as a manifest names it (A-Z, 0-9, F1-F24), empty for any other code.
std::string KeyName(std::uint32_t code);
// A key code from its name; false for a name that is not known.
bool KeyFromName(const std::string& name, std::uint32_t& code);

}  // namespace paktool
