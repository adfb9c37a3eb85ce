// The byte layout of pak files.
#include <gtest/gtest.h>

#include <cstring>

#include "pak/pak_file.h"
#include "pak_test_util.h"

namespace {

// Copies the trailer out of the last sizeof(PakTrailer) bytes into a local struct, so no packed
// field is read straight from the byte buffer; the file must be at least that long.
PakTrailer TrailerOf(const std::vector<std::uint8_t>& file) {
  PakTrailer trailer;
  std::memcpy(&trailer, file.data() + file.size() - sizeof(trailer), sizeof(trailer));
  return trailer;
}

// An empty pak is a 16-byte directory header plus the 154-byte trailer, 16 + 154 = 170, and the
// trailer records the compression number given to the constructor (2 here).
TEST(PakLayout, NewPakIs170BytesWithEmptyDirectory) {
  TempFolder dir;
  { cPakFile pak(dir.File("a.pak"), false, 0, 2, PAK_READ_WRITE); }
  auto file = ReadAll(dir.File("a.pak"));
  ASSERT_EQ(file.size(), 170u);
  // With no data the directory starts at offset 0, so these are its 16 header bytes.
  const std::uint8_t header[16] = {'p', 'a', 'k', 'i', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(file.data(), header, 16), 0);
  PakTrailer trailer = TrailerOf(file);
  EXPECT_EQ(std::memcmp(&trailer.magic, "pakh", 4), 0);
  EXPECT_EQ(Copy(trailer.dataLength), 0u);
  EXPECT_EQ(Copy(trailer.directoryLength), 16u);
  EXPECT_EQ(Copy(trailer.pakStart), 0u);
  EXPECT_EQ(trailer.scrambling, 0);
  EXPECT_EQ(trailer.compression, 2);
  for (std::uint8_t b : trailer.reserved0) EXPECT_EQ(b, 0);
}

TEST(PakLayout, FirstPlainPutGrowsDirectoryTo200Slots) {
  TempFolder dir;
  cPakFile pak(dir.File("a.pak"), false, 0, 0, PAK_READ_WRITE);
  EXPECT_EQ(pak.Put(MakeTag("DATA"), PAK_NEW_INDEX, 10, "0123456789"), 1);
  auto file = ReadAll(dir.File("a.pak"));
  // 10 data bytes come first, then a directory of 16 + 200 × 23 = 4616 bytes, then the 154-byte
  // trailer: 4780 bytes in all.
  ASSERT_EQ(file.size(), 10u + 4616u + 154u);
  EXPECT_EQ(std::memcmp(file.data(), "0123456789", 10), 0);
  PakDirectoryHeader header;
  std::memcpy(&header, file.data() + 10, sizeof(header));
  EXPECT_EQ(Copy(header.capacity), 200u);
  EXPECT_EQ(Copy(header.count), 1u);
  PakDirectoryEntry entry;
  // The first entry follows the 16-byte directory header, which starts right after the 10 data
  // bytes.
  std::memcpy(&entry, file.data() + 10 + 16, sizeof(entry));
  EXPECT_EQ(Copy(entry.tag), MakeTag("DATA"));
  // PAK_NEW_INDEX was turned into index 1, the first free index for this tag.
  EXPECT_EQ(Copy(entry.index), 1);
  EXPECT_EQ(Copy(entry.offset), 0u);
  EXPECT_EQ(Copy(entry.storedSize), 10u);
  EXPECT_EQ(Copy(entry.unpackedSize), 10u);
  EXPECT_EQ(entry.deleted, 0);
  EXPECT_EQ(Copy(TrailerOf(file).dataLength), 10u);
  EXPECT_EQ(Copy(TrailerOf(file).directoryLength), 4616u);
}

}  // namespace
