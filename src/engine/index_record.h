#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "pak/pak_string.h"
#include "pak/records.h"

// Kinds of content module.
enum : std::uint8_t {
  KIND_REGULAR = 0,
  KIND_INTERLEAVED = 1,
  KIND_AUXILIARY = 2,
  KIND_APPLICATION = 3,
};
// FindRecord's kind that matches every kind.
constexpr std::uint8_t KIND_ANY = 255;

// Bits of an index record's flags.
enum : std::uint32_t {
  FLAG_ENABLED = 0x01,
  FLAG_AVAILABLE = 0x02,
  FLAG_SCHEDULED = 0x04,
  FLAG_INSTALLED = 0x08,
  FLAG_DELETED = 0x20,
  FLAG_RESET_COUNTERS = 0x40,
  FLAG_ONLINE_ONLY = 0x80,
};

// The format version every record is brought to when it is loaded.
constexpr std::uint32_t INDEX_RECORD_VERSION = 0x03010000;

// Whether a count has reached its limit; a limit of 0 means none.
inline bool LimitReached(std::uint32_t limit, std::uint64_t count) {
  return limit != 0 && count >= limit;
}

// An index record in memory: the stored bytes and the four texts. The text slots inside `data`
// are written from the PakStringRefs when the record is saved.
struct VistleRecord {
  PakIndexRecord data{};
  PakStringRef name, extraText, url, fileName;
};

// A category record in memory, its two texts beside the stored bytes.
struct VistleCategory {
  PakCategoryRecord data{PAK_NO_TEXT, PAK_NO_TEXT};
  PakStringRef first, second;
};

// Records are caller-owned copies; changing one changes nothing on disk until it is saved.
using RecordPtr = std::unique_ptr<VistleRecord>;
using CategoryPtr = std::unique_ptr<VistleCategory>;
// Record ids in directory order.
using RecordList = std::vector<std::int32_t>;
