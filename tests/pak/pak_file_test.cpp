// cPakFile: chunks written, read, replaced and deleted.
#include "pak/pak_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>

#include "foundation/errors.h"
#include "pak_test_util.h"

namespace {

constexpr std::uint32_t kData = MakeTag("DATA");

class PakFileTest : public ::testing::Test {
 protected:
  // Every test in the fixture uses this one file inside its own temp folder.
  std::string Path() const { return dir_.File("test.pak"); }
  // The text an open of a damaged pak throws, with the path appended.
  std::string Corrupt() const { return ErrorText(ERR_CORRUPT) + " " + Path(); }
  TempFolder dir_;
};

TEST_F(PakFileTest, ShortFileOrWrongMagicIsCorrupt) {
  // 153 bytes is one short of the 154-byte trailer, which gives the "missing or corrupt" text.
  WriteAll(Path(), std::vector<std::uint8_t>(153, 0));
  ExpectError([&] { cPakFile pak(Path(), true); }, "The file is missing or corrupt. " + Path());
  { cPakFile pak(Path(), false, 0, 2, PAK_READ_WRITE); }
  auto file = ReadAll(Path());
  // Changing the trailer's last byte must be refused as corrupt.
  file.back() = 'x';
  WriteAll(Path(), file);
  ExpectError([&] { cPakFile pak(Path(), true); }, Corrupt());
}

TEST_F(PakFileTest, NewIndexesFollowTheLargestIncludingDeleted) {
  cPakFile pak(Path(), false, 0, 2, PAK_READ_WRITE);
  EXPECT_EQ(pak.NextIndex(TAG_PSTR), 1);
  // New indexes run 1 to 26, each one above the largest so far.
  for (int i = 1; i <= 26; ++i) EXPECT_EQ(pak.Put(TAG_PSTR, PAK_NEW_INDEX, 0, "text"), i);
  pak.Delete(TAG_PSTR, 26);
  // 26 is deleted but its slot still counts as the largest, so the next is 27; Count gives 25 live
  // plus 27, which is 26.
  EXPECT_EQ(pak.Put(TAG_PSTR, PAK_NEW_INDEX, 0, "more"), 27);
  EXPECT_EQ(pak.Count(TAG_PSTR), 26u);
  EXPECT_EQ(pak.Put(kData, -5, 1, "x"), -5);
  // -5 is kept as given, while the largest is counted from 0, so NextIndex stays 1.
  EXPECT_EQ(pak.NextIndex(kData), 1);  // the largest is never taken below 0
}

TEST_F(PakFileTest, StringPutStoresTerminatorAndReadsBack) {
  cPakFile pak(Path(), false, 0, 2, PAK_READ_WRITE);
  PakStringRef ref;
  // SaveString puts under a new index, here 1, and stores 6 bytes: "hello" and its terminator.
  EXPECT_EQ(pak.SaveString(ref, "hello"), 1);
  EXPECT_EQ(pak.GetSize(TAG_PSTR, 1), 6u);
  EXPECT_EQ(pak.Get(TAG_PSTR, 1).back(), 0);
  PakStringRef loaded;
  loaded.index = 1;
  pak.GetString(loaded);
  EXPECT_EQ(loaded.str(), "hello");
  // Saving null resets the reference to PAK_NEW_INDEX with no text; reading it afterwards gives no
  // text.
  pak.SaveString(ref, nullptr);
  EXPECT_EQ(ref.index, PAK_NEW_INDEX);
  EXPECT_EQ(ref.c_str(), nullptr);
  pak.GetString(ref);
  EXPECT_FALSE(ref.text);
  // Null data with a non-zero size throws with exactly this text.
  ExpectError([&] { pak.Put(kData, 1, 4, nullptr); },
              "cPakFile::Put - received NULL data pointer.");
}

TEST_F(PakFileTest, PlainReplacementOverwritesInPlace) {
  struct Case {
    const char* replacement;
    const char* fileStart;  // the chunk area after the replacement
  };
  // Chunk 1 holds bytes 0 to 9 and "abc" follows at 10, so the first 13 bytes show what the
  // replacement left.
  const Case cases[] = {
      {"ABCDEFGH", "ABCDEFGH89abc"},    // shorter: the tail of the old bytes is kept
      {"ABCDEFGHIJ", "ABCDEFGHIJabc"},  // exactly as long: still fits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.replacement);
    const auto size = static_cast<std::uint32_t>(std::strlen(c.replacement));
    {
      cPakFile pak(Path(), false, 0, 0, PAK_READ_WRITE);
      pak.Put(kData, 1, 10, "0123456789");
      pak.Put(kData, 2, 3, "abc");
      // Uncompressed, a replacement no longer than the old chunk is written over it at offset 0,
      // without a new slot.
      pak.Put(kData, 1, size, c.replacement);
      EXPECT_EQ(pak.Directory().Count(), 2u);
      EXPECT_EQ(pak.GetOffset(kData, 1), 0u);
      EXPECT_EQ(pak.GetSize(kData, 1), size);
      auto file = ReadAll(Path());
      EXPECT_EQ(std::string(file.begin(), file.begin() + 13), c.fileStart);
      // 13 bytes of chunks, the 4616-byte directory and the 154-byte trailer.
      EXPECT_EQ(file.size(), 13u + 4616u + 154u);
    }
    cPakFile pak(Path(), true);
    EXPECT_EQ(pak.Get(kData, 1), Bytes(c.replacement));
    EXPECT_EQ(pak.Get(kData, 2), Bytes("abc"));
  }
}

TEST_F(PakFileTest, CompressedReplacementAppendsAndCompactsAtClose) {
  auto big = std::vector<std::uint8_t>(5000, 'a');
  auto noise = NoiseBytes(300);
  {
    cPakFile pak(Path(), false, 0, 2, PAK_READ_WRITE);
    pak.Put(kData, 1, static_cast<std::uint32_t>(big.size()), big.data());
    // 5000 equal bytes pack into fewer than 100.
    std::uint32_t first_stored = pak.Directory().Entry(0).storedSize;
    EXPECT_LT(first_stored, 100u);
    pak.Put(kData, 2, static_cast<std::uint32_t>(noise.size()), noise.data());
    pak.Put(kData, 1, 4, "tiny");
    EXPECT_EQ(pak.Directory().Count(), 3u);
    EXPECT_TRUE(pak.Directory().Entry(0).deleted);
    // The packed "tiny" is appended after the 300 noise bytes rather than written over the old
    // place, whose slot is marked deleted, making three slots.
    EXPECT_EQ(pak.GetOffset(kData, 1), first_stored + 300u);
  }
  // Compaction at close leaves no second file with "1" after the name.
  EXPECT_FALSE(std::filesystem::exists(Path() + "1"));
  auto file = ReadAll(Path());
  // Compaction drops the deleted packed chunk: 300 bytes of noise and 4 for "tiny", then the
  // directory and trailer.
  EXPECT_EQ(file.size(), 300u + 4u + 4616u + 154u);
  EXPECT_TRUE(std::equal(noise.begin(), noise.end(), file.begin()));
  cPakFile pak(Path(), true);
  EXPECT_EQ(pak.Directory().Count(), 2u);
  // After compaction the directory holds 2 slots with room for 200.
  EXPECT_EQ(pak.Directory().Capacity(), 200u);
  EXPECT_EQ(pak.Get(kData, 1), Bytes("tiny"));
  EXPECT_EQ(pak.Get(kData, 2), noise);
}

TEST_F(PakFileTest, CompactionKeepsHostPartAndFileMode) {
  auto host = NoiseBytes(1000, 7);
  auto host_path = dir_.File("program");
  WriteAll(host_path, host);
  ::chmod(host_path.c_str(), 0755);
  {
    cPakFile pak(dir_.File("pak"), false, 0, 2, PAK_READ_WRITE);
    pak.Put(kData, 1, 5, "first");
    pak.Put(kData, 2, 6, "second");
  }
  // Append the pak to the host, with its pak start set to the host's length.
  auto pak_bytes = ReadAll(dir_.File("pak"));
  PakTrailer trailer;
  std::memcpy(&trailer, pak_bytes.data() + pak_bytes.size() - 154, 154);
  // Offsets are counted from the file start, so pakStart must be the host's 1000 bytes.
  trailer.pakStart = static_cast<std::uint32_t>(host.size());
  std::memcpy(pak_bytes.data() + pak_bytes.size() - 154, &trailer, 154);
  auto joined = host;
  joined.insert(joined.end(), pak_bytes.begin(), pak_bytes.end());
  WriteAll(host_path, joined);
  {
    cPakFile pak(host_path, true, 0, 2, PAK_READ_WRITE);
    EXPECT_EQ(pak.PakStart(), 1000u);
    // "first" is 5 bytes, so chunk 2 starts at 1000 + 5.
    EXPECT_EQ(pak.GetOffset(kData, 2), 1005u);
    pak.Put(kData, 3, 5, "third");
    // The deletion makes close compact the file, which must keep the host bytes and the 0755 mode.
    pak.Delete(kData, 1);
  }
  auto after = ReadAll(host_path);
  ASSERT_GT(after.size(), host.size());
  EXPECT_TRUE(std::equal(host.begin(), host.end(), after.begin()));
  struct stat info {};
  ASSERT_EQ(::stat(host_path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0755u);
  cPakFile pak(host_path, true);
  EXPECT_EQ(pak.Find(kData, 1), -1);
  EXPECT_EQ(pak.Get(kData, 2), Bytes("second"));
  EXPECT_EQ(pak.Get(kData, 3), Bytes("third"));
  // The host, "second" and "third" (11 bytes), the directory and the trailer; "first" is gone.
  EXPECT_EQ(after.size(), 1000u + 11u + 4616u + 154u);
}

TEST_F(PakFileTest, LookupsAndEnumeration) {
  cPakFile pak(Path(), false, 0, 0, PAK_READ_WRITE);
  pak.Put(kData, 4, 1, "a");
  pak.Put(TAG_PSTR, 1, 1, "b");
  pak.Put(kData, 2, 1, "c");
  pak.Put(kData, 9, 1, "d");
  pak.Delete(kData, 2);
  // Deleted index 2 is skipped: after 4 comes 9, and after 9 nothing (-1).
  EXPECT_EQ(pak.NextIndexAfter(kData, 4), 9);
  EXPECT_EQ(pak.NextIndexAfter(kData, 9), -1);
  EXPECT_EQ(pak.NextIndexAfter(kData, 77), 4);  // absent: from the first slot
  EXPECT_EQ(pak.NextIndexAfter(TAG_CHAN, 1), -1);
  EXPECT_EQ(pak.Count(kData), 2u);
  // A deleted chunk reports size and offset 0, and reading it throws "Pak not found.".
  EXPECT_EQ(pak.GetSize(kData, 2), 0u);
  EXPECT_EQ(pak.GetOffset(kData, 2), 0u);
  // 9 is the largest, so the next is 10.
  EXPECT_EQ(pak.NextIndex(kData), 10);
  ExpectError([&] { pak.Get(kData, 2); }, "Pak not found.");
  auto buffer = pak.Get(kData, 9);
  pak.FreeChunk(kData, 9, buffer);
  // FreeChunk empties the buffer it is given.
  EXPECT_TRUE(buffer.empty());
}

TEST_F(PakFileTest, CopyChunkToFileWritesUnpackedBytes) {
  auto bytes = std::vector<std::uint8_t>(4000, 'z');
  // Scrambling 1 and compression 2, so the copy must undo both to give the 4000 plain bytes.
  cPakFile pak(Path(), false, 1, 2, PAK_READ_WRITE);
  pak.PutBytes(kData, 1, bytes);
  cFile out;
  out.Create(dir_.File("out"), FILE_ATTRIBUTE_NORMAL, FILE_SHARE_READ);
  pak.CopyChunkToFile(kData, 1, out);
  out.Close();
  EXPECT_EQ(ReadAll(dir_.File("out")), bytes);
}

}  // namespace
