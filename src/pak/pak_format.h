#pragma once
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

// The on-disk layout of a pak: data area, directory, and the 154-byte trailer at the very end.
// All integers are little-endian; the packed structs below are the bytes as stored.
static_assert(std::endian::native == std::endian::little, "pak structs are stored as in memory");

// Asks Put for a new index; as a signed value it never names a stored chunk.
constexpr std::int32_t PAK_NEW_INDEX = static_cast<std::int32_t>(0x8FFFFFFF);

// Four characters in file order taken as one 32-bit value; shorter tags are padded with zeros.
constexpr std::uint32_t MakeTag(std::string_view text) {
  std::uint32_t tag = 0;
  for (std::size_t i = 0; i < 4 && i < text.size(); ++i)
    tag |= static_cast<std::uint32_t>(static_cast<unsigned char>(text[i])) << (8 * i);
  return tag;
}
// The tag as text, without its zero padding.
std::string TagText(std::uint32_t tag);

constexpr std::uint32_t TAG_PSTR = MakeTag("PSTR");
constexpr std::uint32_t TAG_IMG = MakeTag("IMG");
constexpr std::uint32_t TAG_IIMG = MakeTag("IIMG");
constexpr std::uint32_t TAG_SAVR = MakeTag("SAVR");
constexpr std::uint32_t TAG_SFXS = MakeTag("SFXS");
constexpr std::uint32_t TAG_PLUG = MakeTag("PLUG");
constexpr std::uint32_t TAG_VAR = MakeTag("VAR");
constexpr std::uint32_t TAG_KEY = MakeTag("KEY");
constexpr std::uint32_t TAG_OPS = MakeTag("OPS");
constexpr std::uint32_t TAG_FILE = MakeTag("FILE");
constexpr std::uint32_t TAG_CONT = MakeTag("CONT");
constexpr std::uint32_t TAG_INDX = MakeTag("INDX");
constexpr std::uint32_t TAG_CHAN = MakeTag("CHAN");
constexpr std::uint32_t TAG_SYNC = MakeTag("SYNC");
constexpr std::uint32_t TAG_EDIT = MakeTag("EDIT");

constexpr std::uint32_t PAK_TRAILER_MAGIC = MakeTag("pakh");
constexpr std::uint32_t PAK_DIRECTORY_MAGIC = MakeTag("paki");
// The directory grows by this many slots at a time.
constexpr std::uint32_t PAK_DIRECTORY_STEP = 200;

#pragma pack(push, 1)

struct PakTrailer {
  std::uint8_t reserved0[16];
  std::uint8_t key[16];  // eight (operation, parameter) pairs of the scrambling key
  std::uint8_t reserved1[32];
  std::uint32_t dataLength;
  std::uint32_t directoryLength;  // 16 + 23 * capacity
  std::uint8_t reserved2[64];
  std::uint32_t reserved3;
  std::uint32_t pakStart;  // absolute file offset of the data area
  std::uint32_t reserved4;
  std::uint8_t scrambling;   // of the directory and of chunks written from now on
  std::uint8_t compression;  // of chunks written from now on
  std::uint32_t magic;       // "pakh"
};
static_assert(sizeof(PakTrailer) == 154);

struct PakDirectoryHeader {
  std::uint32_t magic;  // "paki"
  std::uint32_t reserved;
  std::uint32_t capacity;
  std::uint32_t count;
};
static_assert(sizeof(PakDirectoryHeader) == 16);

struct PakDirectoryEntry {
  std::uint32_t tag;
  std::int32_t index;
  std::uint32_t offset;  // relative to the pak start
  std::uint32_t storedSize;
  std::uint32_t unpackedSize;
  std::uint8_t compression;
  std::uint8_t scrambling;
  std::uint8_t deleted;
};
static_assert(sizeof(PakDirectoryEntry) == 23);

#pragma pack(pop)

constexpr std::uint32_t PAK_TRAILER_SIZE = sizeof(PakTrailer);
constexpr std::uint32_t PAK_HEADER_SIZE = sizeof(PakDirectoryHeader);
constexpr std::uint32_t PAK_ENTRY_SIZE = sizeof(PakDirectoryEntry);
