// Compression and scrambling schemes of pak chunks.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>

#include "foundation/errors.h"
#include "pak/pak_file.h"
#include "pak/scramble.h"
#include "pak/zip.h"
#include "pak_test_util.h"

namespace {

constexpr std::uint32_t kData = MakeTag("DATA");

// Each compression 0–2 and scrambling 0–1 pair stores a one-byte chunk, a 10-byte chunk, a long
// compressible run and incompressible noise under indexes 1 to 4.
TEST(Schemes, EveryCombinationRoundTrips) {
  TempFolder dir;
  std::vector<std::vector<std::uint8_t>> chunks = {
      Bytes("x"), Bytes("0123456789"), std::vector<std::uint8_t>(47218, 'j'), NoiseBytes(3000)};
  for (std::uint8_t compression : {0, 1, 2}) {
    for (std::uint8_t scrambling : {0, 1}) {
      SCOPED_TRACE(testing::Message()
                   << "compression " << int(compression) << " scrambling " << int(scrambling));
      std::string path = dir.File("p" + std::to_string(compression) + std::to_string(scrambling));
      {
        cPakFile pak(path, false, scrambling, compression, PAK_READ_WRITE);
        for (const auto& chunk : chunks) pak.PutBytes(kData, PAK_NEW_INDEX, chunk);
      }
      cPakFile pak(path, true);
      for (std::size_t i = 0; i < chunks.size(); ++i)
        EXPECT_EQ(pak.Get(kData, static_cast<std::int32_t>(i + 1)), chunks[i]);
      // Index 3 is the 47218-byte run, which is large and compressible, so its entry keeps the
      // requested schemes; a small chunk under zlib would be recorded as plain.
      int slot = pak.Find(kData, 3);
      EXPECT_EQ(pak.Directory().Entry(slot).compression, compression);
      EXPECT_EQ(pak.Directory().Entry(slot).scrambling, scrambling);
      // Without scrambling or zlib, chunk 2 lies verbatim in the file, so the byte at its offset +
      // 3 is '3'.
      if (scrambling == 0 && compression != 2) {  // stored as is
        EXPECT_EQ(ReadAll(path)[pak.GetOffset(kData, 2) + 3], '3');
      }
    }
  }
}

// A 10-byte chunk under zlib is stored plain, with compression 0 and a stored size of 10.
TEST(Schemes, SmallChunksAreStoredPlainUnderZlib) {
  TempFolder dir;
  cPakFile pak(dir.File("a.pak"), false, 0, 2, PAK_READ_WRITE);
  pak.Put(kData, 1, 10, "0123456789");
  EXPECT_EQ(pak.Directory().Entry(0).compression, 0);
  EXPECT_EQ(Copy(pak.Directory().Entry(0).storedSize), 10u);
}

// A key is eight op/param pairs, and scrambling 16 bytes gives two equal halves that match
// scrambling 8 alone, so the pairs start over after 8 bytes.
TEST(Schemes, ScramblingUsesEightPairsFromEachRunStart) {
  std::uint8_t key[16];
  for (int trial = 0; trial < 50; ++trial) {
    MakeScrambleKey(key);
    for (int p = 0; p < 8; ++p) {
      std::uint8_t op = key[2 * p], param = key[2 * p + 1];
      ASSERT_TRUE(op >= SCRAMBLE_ROTATE_LEFT && op <= SCRAMBLE_SWAP_NIBBLES);
      if (op == SCRAMBLE_ROTATE_LEFT || op == SCRAMBLE_ROTATE_RIGHT) {
        EXPECT_TRUE(param >= 1 && param <= 7);
      }
    }
    auto plain = NoiseBytes(8, trial);
    auto twice = plain;
    twice.insert(twice.end(), plain.begin(), plain.end());
    Scramble(key, twice.data(), twice.size());
    EXPECT_TRUE(std::equal(twice.begin(), twice.begin() + 8, twice.begin() + 8));
    auto once = plain;
    Scramble(key, once.data(), once.size());
    EXPECT_TRUE(std::equal(once.begin(), once.end(), twice.begin()));
    Unscramble(key, twice.data(), twice.size());
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), twice.begin() + 8));
  }
}

// Every pair holds the same op, so one byte shows that op alone; a rotate by 9 acts as a rotate by
// 1, and unknown ops 0 and 99 leave the byte unchanged.
TEST(Schemes, ByteOperationsAsRead) {
  struct Case {
    std::uint8_t op, param, in, out;
  } cases[] = {
      {SCRAMBLE_ROTATE_LEFT, 1, 0x81, 0x03},
      {SCRAMBLE_ROTATE_LEFT, 9, 0x81, 0x03},
      {SCRAMBLE_ROTATE_RIGHT, 2, 0x01, 0x40},
      {SCRAMBLE_XOR, 0xFF, 0x0F, 0xF0},
      {SCRAMBLE_REVERSE_BITS, 0, 0x01, 0x80},
      {SCRAMBLE_REVERSE_BITS, 0, 0xA0, 0x05},
      {SCRAMBLE_SWAP_NIBBLES, 0, 0x1E, 0xE1},
      {0, 0, 0x5A, 0x5A},
      {99, 3, 0x5A, 0x5A},
  };
  for (const Case& c : cases) {
    std::uint8_t key[16] = {};
    for (int p = 0; p < 8; ++p) key[2 * p] = c.op, key[2 * p + 1] = c.param;
    std::uint8_t b = c.in;
    // Unscramble applies the op as listed, and Scramble must then undo it, e.g. rotate left 1
    // turns 0x81 into 0x03 and back.
    Unscramble(key, &b, 1);
    EXPECT_EQ(b, c.out) << int(c.op);
    Scramble(key, &b, 1);
    EXPECT_EQ(b, c.in) << int(c.op);
  }
}

// cZip must match zlib's one-call compress byte for byte, but returns nothing when the result
// exceeds size + size / 1000 + 12, e.g. 5017 bytes for size 5000.
TEST(Schemes, ZipWritesWhatTheOneCallCompressionWrites) {
  cZip zip;
  for (std::size_t size : {0, 1, 10, 153, 5000, 70000}) {
    for (auto input : {NoiseBytes(size, static_cast<std::uint32_t>(size)),
                       std::vector<std::uint8_t>(size, 'a')}) {
      std::vector<std::uint8_t> expected(compressBound(size));
      uLongf length = expected.size();
      ASSERT_EQ(compress(expected.data(), &length, input.data(), size), Z_OK);
      std::uint32_t packed_size = 0;
      auto packed = zip.Compress(input.data(), static_cast<std::uint32_t>(size), &packed_size);
      if (length > size + size / 1000 + 12) {  // does not fit the buffer: no result
        EXPECT_FALSE(packed);
        continue;
      }
      ASSERT_TRUE(packed) << size;
      EXPECT_EQ(std::vector<std::uint8_t>(packed.get(), packed.get() + packed_size),
                std::vector<std::uint8_t>(expected.begin(), expected.begin() + length));
    }
  }
}

// Decompress throws with a fixed text on a short target or a damaged stream, while DecompressToNew
// returns nothing on damage.
TEST(Schemes, ZipFailuresCarryTheirTexts) {
  cZip zip;
  std::vector<std::uint8_t> plain(1000, 'q');
  std::uint32_t size = 0;
  auto packed = zip.Compress(plain.data(), 1000, &size);
  ASSERT_TRUE(packed);
  std::vector<std::uint8_t> out(1000);
  ExpectError([&] { zip.Decompress(packed.get(), size, 999, out.data()); },
              "Buffer size too small for decompression.");
  auto damaged = std::vector<std::uint8_t>(packed.get(), packed.get() + size);
  // Flipping the first byte damages the start of the zlib stream.
  damaged[0] ^= 0xFF;
  ExpectError([&] { zip.Decompress(damaged.data(), size, 1000, out.data()); },
              "Compressed data is corrupted.");
  EXPECT_FALSE(zip.DecompressToNew(damaged.data(), size, 1000));
  auto whole = zip.DecompressToNew(packed.get(), size, 1200);  // longer target: rest stays zero
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole[999], 'q');
  EXPECT_EQ(whole[1000], 0);
}

// Rewrites one field of the first directory entry of a plain, unscrambled pak.
template <typename T>
void PatchEntry(const std::string& path, std::size_t field_offset, T value) {
  // The trailer is the last 154 bytes, the directory starts at pakStart + dataLength, and its
  // first entry follows the 16-byte header.
  auto file = ReadAll(path);
  PakTrailer trailer;
  std::memcpy(&trailer, file.data() + file.size() - 154, 154);
  std::memcpy(file.data() + trailer.pakStart + trailer.dataLength + 16 + field_offset, &value,
              sizeof(T));
  WriteAll(path, file);
}

// Each test starts from a pak holding 2000 'k' bytes under zlib, which do get compressed, and Read
// returns "" on success or the error text.
class DamagedChunk : public ::testing::Test {
 protected:
  void SetUp() override {
    cPakFile pak(path_, false, 0, 2, PAK_READ_WRITE);
    std::vector<std::uint8_t> text(2000, 'k');
    pak.PutBytes(kData, 1, text);
  }
  std::string Read() {
    try {
      cPakFile pak(path_, true);
      pak.Get(kData, 1);
      return "";
    } catch (const std::runtime_error& e) {
      return e.what();
    }
  }
  TempFolder dir_;
  std::string path_ = dir_.File("a.pak");
};

// Patches pile up on the same file: with both schemes bad the scrambling error wins, and resetting
// scrambling exposes the compression error.
TEST_F(DamagedChunk, UnknownSchemesAreRejectedScramblingFirst) {
  PatchEntry<std::uint8_t>(path_, 21, 2);
  // The message text is matched exactly as the reader produces it.
  EXPECT_EQ(Read(), "Uknown encryption scheme.");
  PatchEntry<std::uint8_t>(path_, 20, 7);
  EXPECT_EQ(Read(), "Uknown encryption scheme.");
  PatchEntry<std::uint8_t>(path_, 21, 0);
  EXPECT_EQ(Read(), "Unknown compression scheme.");
}

TEST_F(DamagedChunk, ZlibDamageAndSizeClaims) {
  // Offset 16 is the unpacked size, one byte short of the real 2000.
  PatchEntry<std::uint32_t>(path_, 16, 1999);
  EXPECT_EQ(Read(), "Buffer size too small for decompression.");
  PatchEntry<std::uint32_t>(path_, 16, 0xFFFFFFF0);  // far beyond what zlib can expand to
  EXPECT_EQ(Read(), ErrorText(ERR_CORRUPT) + " " + path_);
  PatchEntry<std::uint32_t>(path_, 16, 2000);
  auto file = ReadAll(path_);
  // Data starts at offset 0, so byte 3 lies inside the compressed stream.
  file[3] ^= 0x55;
  WriteAll(path_, file);
  EXPECT_EQ(Read(), "Compressed data is corrupted.");
}

// Compression 1 means stored as is, but the stored bytes are fewer than the 2000 claimed.
TEST_F(DamagedChunk, PlainEntryClaimingMoreThanStoredIsCorrupt) {
  PatchEntry<std::uint8_t>(path_, 20, 1);
  EXPECT_EQ(Read(), ErrorText(ERR_CORRUPT) + " " + path_);
}

// A pak written with compression 1 records 1 in the entry and reads the stored bytes back
// unchanged.
TEST(Schemes, CompressionOneReadsStoredBytes) {
  TempFolder dir;
  std::string path = dir.File("a.pak");
  {
    cPakFile writer(path, false, 0, 1, PAK_READ_WRITE);
    writer.Put(kData, 1, 5, "plain");
  }
  cPakFile pak(path, true);
  EXPECT_EQ(pak.Directory().Entry(0).compression, 1);
  EXPECT_EQ(pak.Get(kData, 1), Bytes("plain"));
}

}  // namespace
