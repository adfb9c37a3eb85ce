#pragma once
#include <cstdint>

#include "pak/pak_string.h"

// The fixed-size records stored in pak chunks, byte for byte (little-endian, packed). Text
// fields are PakTextRef; the loaded texts live beside the record in PakStringRef objects.

#pragma pack(push, 1)

struct PakRect {
  std::int32_t left, top, right, bottom;
};

// "PLUG" 1: content-module header.
struct PakPlugRecord {
  std::uint32_t value;  // 1 in a new record
  PakTextRef text;
  std::int32_t pictureIndex;  // "IIMG" record, PAK_NEW_INDEX for none
};
static_assert(sizeof(PakPlugRecord) == 16);

// "VAR" 1..n: one movie variable.
struct PakVarRecord {
  PakTextRef name;
  PakTextRef value;
};
static_assert(sizeof(PakVarRecord) == 16);

// "KEY" 1..n: one key binding.
struct PakKeyRecord {
  std::uint8_t kind;  // 1 interactive, 2 command
  std::uint32_t keyCode;
  PakTextRef command;
};
static_assert(sizeof(PakKeyRecord) == 13);

// "CONT" 1..n: one file of a content module.
struct PakContRecord {
  std::uint32_t tag;    // chunk holding the bytes, "FILE" in a new record
  std::int32_t index;   // PAK_NEW_INDEX in a new record
  PakTextRef fileName;  // a bare file name
};
static_assert(sizeof(PakContRecord) == 16);

// "IIMG": picture record.
struct PakImageRecord {
  PakTextRef fileName;
  std::uint8_t imageType;   // 0 by extension, 1 Windows bitmap, 2 JPEG
  std::int32_t imageIndex;  // "IMG" chunk; negative for none
  std::uint32_t unused1;
  std::uint8_t unused2;
  PakTextRef text2;
};
static_assert(sizeof(PakImageRecord) == 26);

// "OPS" 1: operations record of the data pak.
struct PakOpsRecord {
  std::uint32_t edition;  // current edition, 0..31
  std::uint64_t lastSync;
  std::uint64_t lastStats;
  std::uint32_t lastInterleaved[8];
  std::uint32_t lastRegular[8];
};
static_assert(sizeof(PakOpsRecord) == 84);

// "SYNC" 1: sync record, not interpreted.
struct PakSyncRecord {
  std::uint8_t bytes[32];
};
static_assert(sizeof(PakSyncRecord) == 32);

struct PakChannelEntry {
  std::uint32_t enabled;
  PakRect rect;  // in an 800 x 600 design space; any negative value: the whole window
  std::uint32_t unused;
  std::uint32_t interleaveInterval;
  std::uint32_t interleaveCount;
};
static_assert(sizeof(PakChannelEntry) == 32);

constexpr int PAK_CHANNELS = 8;
constexpr int PAK_EDITIONS = 32;

struct PakEdition {
  PakTextRef text;
  PakTextRef syncUrl;
  PakTextRef statsUrl;
  std::uint32_t syncInterval;   // minutes
  std::uint32_t statsInterval;  // days
  PakChannelEntry channels[PAK_CHANNELS];
};
static_assert(sizeof(PakEdition) == 288);

// "EDIT" 1: edition table.
struct PakEditionTable {
  PakEdition editions[PAK_EDITIONS];
};
static_assert(sizeof(PakEditionTable) == 9216);

// "INDX" id: content-module index record.
struct PakIndexRecord {
  std::uint8_t kind;
  std::uint32_t id;
  std::uint32_t editionMask;
  std::uint32_t channelMask;
  std::uint32_t category;
  std::uint32_t installedVersion;
  PakTextRef name;
  PakTextRef extraText;
  PakTextRef url;
  PakTextRef fileName;
  std::uint32_t serverValue1;
  std::uint32_t flags;
  std::uint32_t contentType;
  std::uint32_t playerType;
  std::uint32_t requiredVersion;
  std::int32_t baseId;
  std::uint32_t duration;
  std::uint32_t maxImpressions;
  std::uint32_t maxRunImpressions;
  std::uint32_t frequency;
  std::uint32_t maxClicks;
  std::uint64_t startTime;
  std::uint64_t endTime;
  std::uint32_t reportImpressions;
  std::uint32_t reportClicks;
  std::uint32_t totalImpressions;
  std::uint32_t totalClicks;
  std::uint32_t serverValue2;
  std::uint32_t serverValue3;
  std::uint32_t reserved;
  std::uint32_t downloadResult;
  std::uint32_t recordVersion;
  std::uint32_t latestVersion;
};
static_assert(sizeof(PakIndexRecord) == 153);

// "CHAN" id: category record.
struct PakCategoryRecord {
  PakTextRef first;
  PakTextRef second;
};
static_assert(sizeof(PakCategoryRecord) == 16);

// "SAVR" 0: saver information record.
struct PakSaverRecord {
  std::uint8_t value;  // 0 in a new record, 2 as branded
  PakTextRef text1;
  PakTextRef title;
  PakTextRef company;
  PakTextRef text4;
  PakTextRef text5;
  PakTextRef previewPath;     // where the preview picture came from
  std::int32_t previewIndex;  // "IIMG" record; negative for none
  std::uint32_t last;         // 5 in a new record, 6 as branded
};
static_assert(sizeof(PakSaverRecord) == 57);

struct PakLinkEntry {
  PakTextRef target;  // address or "<registry" reference; empty or absent: no link
  PakTextRef caption;
  PakRect rect;  // relative to the settings picture
};
static_assert(sizeof(PakLinkEntry) == 32);

constexpr int PAK_LINKS = 10;

// "SFXS" 0: settings-dialog record.
struct PakSettingsRecord {
  PakTextRef caption;
  PakLinkEntry links[PAK_LINKS];
  std::int32_t pictureIndex;  // "IIMG" record; negative for none
  std::uint8_t value;         // 1 in a new record
  std::uint32_t word1;
  std::uint32_t word2;
};
static_assert(sizeof(PakSettingsRecord) == 341);

#pragma pack(pop)
