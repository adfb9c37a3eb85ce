// A pak keeps what it held when a change cannot be made, and refuses what its format cannot hold.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>

#include "pak/pak_file.h"
#include "pak_test_util.h"

namespace {

constexpr std::uint32_t kData = MakeTag("DATA");

// Reads the last PAK_TRAILER_SIZE bytes as the trailer; a short read shows as a test failure and
// leaves the trailer zeroed.
PakTrailer TrailerOf(const std::string& path) {
  PakTrailer trailer{};
  int fd = open(path.c_str(), O_RDONLY);
  off_t size = lseek(fd, 0, SEEK_END);
  EXPECT_EQ(pread(fd, &trailer, sizeof trailer, size - PAK_TRAILER_SIZE), PAK_TRAILER_SIZE);
  close(fd);
  return trailer;
}

// The pak part of a file (behind any host part), which is all a test compares.
std::vector<std::uint8_t> PakBytes(const std::string& path) {
  // pakStart is where the pak begins; everything before it is the host part.
  std::uint32_t start = TrailerOf(path).pakStart;
  std::vector<std::uint8_t> bytes(std::filesystem::file_size(path) - start);
  int fd = open(path.c_str(), O_RDONLY);
  EXPECT_EQ(pread(fd, bytes.data(), bytes.size(), start), static_cast<ssize_t>(bytes.size()));
  close(fd);
  return bytes;
}

// Puts the pak behind a sparse host part of `hostSize` bytes (no disk space is used for it).
void MoveBehindHost(const std::string& path, std::uint64_t hostSize) {
  // The trailer is patched in memory first, so the pak written at hostSize points back to its own
  // start.
  std::vector<std::uint8_t> pak = ReadAll(path);
  PakTrailer trailer;
  std::memcpy(&trailer, pak.data() + pak.size() - PAK_TRAILER_SIZE, PAK_TRAILER_SIZE);
  trailer.pakStart = static_cast<std::uint32_t>(hostSize);
  std::memcpy(pak.data() + pak.size() - PAK_TRAILER_SIZE, &trailer, PAK_TRAILER_SIZE);
  int fd = open(path.c_str(), O_WRONLY | O_TRUNC);
  ASSERT_GE(fd, 0);
  // Truncating to hostSize leaves a hole of zeros that takes no disk space; the pak is then
  // written right after it.
  ASSERT_EQ(ftruncate(fd, static_cast<off_t>(hostSize)), 0);
  ASSERT_EQ(pwrite(fd, pak.data(), pak.size(), static_cast<off_t>(hostSize)),
            static_cast<ssize_t>(pak.size()));
  close(fd);
}

// Runs `step` in a child whose files may not grow past `limit` bytes (as with `ulimit -f`);
// true when the step threw there.
bool ThrowsWithFileSizeLimit(std::uint64_t limit, const std::function<void()>& step) {
  // A child process, so the size limit and any half-done writes stay out of the test process.
  pid_t child = fork();
  if (child == 0) {
    // Without this, SIGXFSZ would kill the child and the parent would see no normal exit.
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
    rlimit cap{limit, limit};
    setrlimit(RLIMIT_FSIZE, &cap);
    try {
      // Exit status 0 only when the step threw a runtime_error; finishing normally gives 1, and
      // any other ending is read as no throw.
      step();
    } catch (const std::runtime_error&) {
      _exit(0);
    }
    _exit(1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // True only for a normal exit with status 0.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(PakFailure, APutThatCannotBeMadeLeavesThePakAsItWas) {
  const std::vector<std::uint8_t> old = NoiseBytes(3000, 7);
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> prepare;
    std::function<bool(const std::string& path)> put;  // true when the Put threw
  } cases[] = {
      {"the pak would grow past 4 GiB",
       [](const std::string& path) { MoveBehindHost(path, 0xFFFFFFFFull - 60000); },
       [](const std::string& path) {
         cPakFile pak(path, true, 0, 0, PAK_READ_WRITE);
         try {
           // With the pak starting 60000 bytes below the 4 GiB mark, 100000 more bytes cannot fit
           // under it, and the message must say so.
           pak.PutBytes(kData, 1, NoiseBytes(100000, 3));
         } catch (const std::runtime_error& e) {
           EXPECT_NE(std::string(e.what()).find("past 4 GiB"), std::string::npos) << e.what();
           return true;
         }
         return false;
       }},
      {"the disk takes no more (replacing chunk 1)", [](const std::string&) {},
       [](const std::string& path) {
         // The child may grow the file by only 1000 bytes, far less than 50000 bytes of noise
         // need, so a write fails partway.
         return ThrowsWithFileSizeLimit(std::filesystem::file_size(path) + 1000, [&] {
           cPakFile pak(path, true, 0, 0, PAK_READ_WRITE);
           pak.PutBytes(kData, 1, NoiseBytes(50000, 3));
         });
       }},
      {"no index is left after the largest",
       [](const std::string& path) {
         cPakFile pak(path, true, 0, 0, PAK_READ_WRITE);
         // Taking INT32_MAX leaves no index above the largest, so the next new index cannot be
         // given.
         pak.PutBytes(kData, INT32_MAX, Bytes("last"));
       },
       [](const std::string& path) {
         cPakFile pak(path, true, 0, 0, PAK_READ_WRITE);
         try {
           pak.PutBytes(kData, PAK_NEW_INDEX, Bytes("one too many"));
         } catch (const std::runtime_error&) {
           return true;
         }
         return false;
       }},
  };
  // For each case: a fresh zlib pak holding chunk 1, the case's preparation, then a put that must
  // throw and leave size, pak bytes and chunk 1 as they were.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string path = folder.File("data.pak");
    {
      cPakFile pak(path, false, 0, PAK_COMPRESSION_ZLIB, PAK_READ_WRITE);
      pak.PutBytes(kData, 1, old);
    }
    c.prepare(path);
    // Taken after prepare, so the host part or extra chunk it adds belongs to the expected state.
    const std::vector<std::uint8_t> before = PakBytes(path);
    const auto size = std::filesystem::file_size(path);

    EXPECT_TRUE(c.put(path));
    // An unchanged size shows the failed put left nothing appended.
    EXPECT_EQ(std::filesystem::file_size(path), size);
    EXPECT_TRUE(PakBytes(path) == before);
    cPakFile pak(path, true);
    EXPECT_EQ(pak.Get(kData, 1), old);
  }
}

// A zlib chunk of `unpacked` zero bytes, made without holding them in memory, stored as chunk 1.
void PutZeroBomb(const std::string& path, std::uint32_t unpacked) {
  z_stream stream{};
  // Level 9, a 15-bit window with the zlib wrapper, memory level 8 and run-length matching, which
  // packs long runs of zeros into very little.
  ASSERT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15, 8, Z_RLE), Z_OK);
  std::vector<std::uint8_t> zeros(1 << 20), packed, out(1 << 16);
  // Runs until every byte is fed and zlib holds no pending input; whenever input is used up, the
  // same 1 MiB of zeros is offered again, counting `left` down.
  for (std::uint32_t left = unpacked; left > 0 || stream.avail_in > 0;) {
    if (stream.avail_in == 0) {
      std::uint32_t piece = std::min<std::uint32_t>(left, static_cast<std::uint32_t>(zeros.size()));
      stream.next_in = zeros.data();
      stream.avail_in = piece;
      left -= piece;
    }
    // Drains output in 64 KiB pieces for as long as a piece comes back full; Z_FINISH is passed
    // once no input is left, ending the stream.
    do {
      stream.next_out = out.data();
      stream.avail_out = static_cast<uInt>(out.size());
      deflate(&stream, left == 0 ? Z_FINISH : Z_NO_FLUSH);
      packed.insert(packed.end(), out.data(), out.data() + out.size() - stream.avail_out);
    } while (stream.avail_out == 0);
  }
  deflateEnd(&stream);
  {
    // Stored uncompressed, so the packed bytes go in as they are and the slot then only needs
    // relabelling.
    cPakFile pak(path, false, 0, PAK_COMPRESSION_NONE, PAK_READ_WRITE);
    pak.PutBytes(kData, 1, packed);
  }
  // Mark the stored bytes as what they are: zlib, unpacking to `unpacked` bytes.
  std::vector<std::uint8_t> file = ReadAll(path);
  PakTrailer trailer;
  std::memcpy(&trailer, file.data() + file.size() - PAK_TRAILER_SIZE, PAK_TRAILER_SIZE);
  // With the pak starting at 0, the directory follows dataLength bytes of data; skipping its
  // header gives the first slot.
  std::uint8_t* entry = file.data() + trailer.dataLength + PAK_HEADER_SIZE;
  // Bytes 16 to 19 of the slot hold the unpacked size, byte 20 the compression.
  std::memcpy(entry + 16, &unpacked, 4);
  entry[20] = PAK_COMPRESSION_ZLIB;
  WriteAll(path, file);
}

TEST(PakFailure, ASmallChunkClaimingHugeUnpackedBytesIsNotReadIntoMemory) {
  TempFolder folder;
  const std::string path = folder.File("bomb.pak");
  // One byte over the in-memory limit is enough to be refused.
  const std::uint32_t huge = cPakFile::kMaxChunkInMemory + 1;
  PutZeroBomb(path, huge);
  // The file stays under 1 MiB however large the claimed size.
  ASSERT_LT(std::filesystem::file_size(path), 1u << 20);

  cPakFile pak(path, true);
  try {
    // Get must refuse from the claimed size instead of allocating it.
    pak.Get(kData, 1);
    ADD_FAILURE() << "read " << huge << " bytes into memory";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("too large to read into memory"), std::string::npos)
        << e.what();
  }
  // A fixed-size record reads only its own size.
  struct Record {
    std::uint32_t a, b;
  };
  // Record is 8 bytes, so only 8 bytes are unpacked, all of them zero.
  Record record = pak.GetRecord<Record>(kData, 1);
  EXPECT_EQ(record.a, 0u);
  EXPECT_EQ(pak.GetFirst(kData, 1, 10), std::vector<std::uint8_t>(10, 0));
}

TEST(PakFailure, ExtractionStreamsEveryByteOfAChunkLargerThanOnePiece) {
  TempFolder folder;
  std::vector<std::uint8_t> bytes = NoiseBytes(300000, 5);
  // 700000 bytes in all, so extraction must run over more than one piece.
  bytes.insert(bytes.end(), 400000, 'z');  // part stored compressed, part noise
  for (std::uint8_t scrambling : {0, 1}) {
    cPakFile pak(folder.File("module.pak"), false, scrambling, PAK_COMPRESSION_ZLIB,
                 PAK_READ_WRITE);
    pak.PutBytes(kData, 1, bytes);
    cFile out;
    out.Create(folder.File("out"), FILE_ATTRIBUTE_NORMAL, FILE_SHARE_READ);
    pak.CopyChunkToFile(kData, 1, out);
    out.Close();
    // Checked once without scrambling and once with it.
    EXPECT_TRUE(ReadAll(folder.File("out")) == bytes) << "scrambling " << int{scrambling};
    EXPECT_EQ(pak.GetFirst(kData, 1, 5), std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 5));
  }
}

TEST(PakFailure, CloseReportsACompactionThatFailedAndTheDestructorStaysQuiet) {
  TempFolder folder;
  // The pak sits in its own subfolder so that removing the folder takes away where the compacted
  // copy would go.
  const std::string sub = folder.File("gone"), path = sub + "/data.pak";
  std::filesystem::create_directory(sub);
  for (bool explicitClose : {true, false}) {
    {
      cPakFile pak(path, false, 0, PAK_COMPRESSION_ZLIB, PAK_READ_WRITE);
      pak.PutBytes(kData, 1, Bytes("one"));
      pak.PutBytes(kData, 2, Bytes("two"));
    }
    auto pak = std::make_unique<cPakFile>(path, true, 0, 0, PAK_READ_WRITE);
    // A deletion makes the close compact the file.
    pak->Delete(kData, 1);
    std::filesystem::remove_all(sub);  // the compacted copy has nowhere to go
    if (explicitClose) {
      // Close reports the failed compaction by throwing; the destructor that follows must then
      // stay quiet.
      EXPECT_THROW(pak->Close(), std::runtime_error);
    }
    // Without an earlier Close, the destructor meets the same failure and still must not throw.
    EXPECT_NO_THROW(pak.reset());
    // Recreated so the next round can make its pak there.
    std::filesystem::create_directory(sub);
  }
}

}  // namespace
