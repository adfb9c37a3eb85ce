// Damaged and hostile pak files are refused with a message.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "foundation/errors.h"
#include "pak/pak_file.h"
#include "pak_test_util.h"

namespace {

// A plain pak with two chunks, changed by one edit of its trailer or directory, must fail to
// open with the corrupt-file text.
struct Damage {
  // Shown through SCOPED_TRACE when a damaged file still opens.
  const char* name;
  // Changes one field of the trailer, the directory header or the second slot; all three are
  // copied back whichever one was changed.
  std::function<void(PakTrailer&, PakDirectoryHeader&, PakDirectoryEntry&)> edit;
};

TEST(DamagedPak, OpenFailsWithCorruptText) {
  // "directory shorter than its header" keeps data plus directory length unchanged by moving 4608
  // bytes into data; "count above capacity" uses 201 against room for 200; "entry past the data"
  // puts the 6-byte chunk2 at offset 8, ending at 14 when data is 12 bytes.
  const Damage damages[] = {
      {"directory longer than the file",
       [](PakTrailer& t, auto&, auto&) { t.directoryLength = 0x7FFFFFF0; }},
      {"data length beyond the file", [](PakTrailer& t, auto&, auto&) { t.dataLength += 1; }},
      {"pak start beyond the file", [](PakTrailer& t, auto&, auto&) { t.pakStart = 0xFFFFFF00; }},
      {"directory shorter than its header",
       [](PakTrailer& t, auto&, auto&) { t.directoryLength = 8, t.dataLength += 4608; }},
      {"count above capacity", [](auto&, PakDirectoryHeader& h, auto&) { h.count = 201; }},
      {"capacity not matching the length",
       [](auto&, PakDirectoryHeader& h, auto&) { h.capacity = 199; }},
      {"wrong directory magic", [](auto&, PakDirectoryHeader& h, auto&) { h.magic = 0; }},
      {"entry past the data", [](auto&, auto&, PakDirectoryEntry& e) { e.offset = 8; }},
      {"absurd stored size", [](auto&, auto&, PakDirectoryEntry& e) { e.storedSize = 0xFFFFFFFF; }},
  };
  TempFolder dir;
  std::string path = dir.File("a.pak");
  {
    cPakFile pak(path, false, 0, 0, PAK_READ_WRITE);
    pak.Put(MakeTag("DATA"), 1, 6, "chunk1");
    pak.Put(MakeTag("DATA"), 2, 6, "chunk2");
  }
  // Each case starts from this good copy, so every damaged file carries exactly one edit.
  const auto good = ReadAll(path);
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    auto file = good;
    PakTrailer trailer;
    PakDirectoryHeader header;
    PakDirectoryEntry entry;
    // The trailer is the last 154 bytes; the directory header follows the 12 bytes of the two
    // chunks, and the second slot starts 23 bytes after that 16-byte header.
    std::uint8_t* t = file.data() + file.size() - 154;
    std::memcpy(&trailer, t, 154);
    std::uint8_t* h = file.data() + 12;
    std::memcpy(&header, h, 16);
    std::memcpy(&entry, h + 16 + 23, 23);
    damage.edit(trailer, header, entry);
    std::memcpy(t, &trailer, 154);
    std::memcpy(h, &header, 16);
    std::memcpy(h + 16 + 23, &entry, 23);
    WriteAll(path, file);
    // The message must be the corrupt-file text followed by a space and the path.
    ExpectError([&] { cPakFile pak(path, true); }, ErrorText(ERR_CORRUPT) + " " + path);
  }
}

TEST(DamagedPak, UnknownDirectoryScramblingIsRejected) {
  TempFolder dir;
  std::string path = dir.File("a.pak");
  { cPakFile pak(path, false, 0, 0, PAK_READ_WRITE); }
  auto file = ReadAll(path);
  // Six from the end of the 154-byte trailer; 5 is a directory scrambling the opener does not
  // know.
  file[file.size() - 6] = 5;  // trailer byte 148
  WriteAll(path, file);
  // The text is matched exactly as the opening throws it.
  ExpectError([&] { cPakFile pak(path, true); }, "Uknown encryption scheme.");
}

TEST(DamagedPak, StringChunksWithoutTerminatorOrBytes) {
  TempFolder dir;
  std::string path = dir.File("a.pak");
  {
    cPakFile pak(path, false, 0, 0, PAK_READ_WRITE);
    pak.Put(TAG_PSTR, 1, 3, "abc");  // no terminator
    pak.Put(TAG_PSTR, 2, 1, "x");
  }
  auto file = ReadAll(path);  // make the second chunk claim no bytes at all
  std::uint32_t zero = 0;
  // The data is 4 bytes ("abc" and "x"), so the second slot starts at 4 + 16 + 23; its fields at
  // 12 and 16 are cleared, 16 being the unpacked size as PutZeroBomb sets it.
  std::memcpy(file.data() + 4 + 16 + 23 + 12, &zero, 4);
  std::memcpy(file.data() + 4 + 16 + 23 + 16, &zero, 4);
  WriteAll(path, file);
  cPakFile pak(path, true);
  PakStringRef first(PakTextRef{1, 0}), second(PakTextRef{2, 0});
  pak.GetString(first);
  pak.GetString(second);
  // A chunk without a terminator still reads back as its three bytes.
  EXPECT_EQ(first.str(), "abc");
  // A chunk of no bytes still yields a text, an empty one, not none.
  ASSERT_TRUE(second.text);
  EXPECT_EQ(second.str(), "");
}

TEST(DamagedPak, UnknownCompressionForNewChunksLeavesTheDirectoryAlone) {
  TempFolder dir;
  std::string path = dir.File("a.pak");
  {
    cPakFile pak(path, false, 0, 0, PAK_READ_WRITE);
    pak.Put(TAG_PSTR, 1, 0, "kept");
  }
  auto file = ReadAll(path);
  // Byte 149 of the trailer set to 9, a compression the pak does not know; it is used only when a
  // chunk is written, so opening still works.
  file[file.size() - 5] = 9;  // trailer byte 149
  WriteAll(path, file);
  cPakFile pak(path, true, 0, 0, PAK_READ_WRITE);
  // The put throws before a slot is added, so one slot remains and the old chunk is still
  // readable.
  ExpectError([&] { pak.Put(TAG_PSTR, 1, 0, "new"); }, "Unknown compression scheme.");
  EXPECT_EQ(pak.Directory().Count(), 1u);
  EXPECT_EQ(pak.Get(TAG_PSTR, 1), Bytes(std::string("kept") + '\0'));
}

TEST(DamagedPak, MissingFileFailsWithSystemText) {
  TempFolder dir;
  try {
    // Opening a file that does not exist must throw a runtime_error whose text includes the path.
    cPakFile pak(dir.File("none.pak"), true);
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(dir.File("none.pak")), std::string::npos);
  }
}

}  // namespace
