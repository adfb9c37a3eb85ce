#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "pak/pak_format.h"

#pragma pack(push, 1)
// A text field as stored in a record: the index of a "PSTR" chunk (negative: no text) and four
// bytes readers ignore. A 64-bit text pointer does not fit there, so the text lives beside the
// record in a PakStringRef and these bytes are written as zeros.
struct PakTextRef {
  std::int32_t index;
  std::uint32_t unused;
};
#pragma pack(pop)
static_assert(sizeof(PakTextRef) == 8);

// A text field in memory: the "PSTR" chunk index and the loaded text (absent means no text).
struct PakStringRef {
  std::int32_t index = PAK_NEW_INDEX;
  std::optional<std::string> text;

  PakStringRef() = default;
  explicit PakStringRef(const PakTextRef& stored) : index(stored.index) {}
  PakTextRef Stored() const { return {index, 0}; }
  const char* c_str() const { return text ? text->c_str() : nullptr; }
  // The text, empty when absent.
  const std::string& str() const;
};

// The no-text reference as stored in a new record.
constexpr PakTextRef PAK_NO_TEXT = {PAK_NEW_INDEX, 0};
