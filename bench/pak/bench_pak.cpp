// Times Get of a 10 MB plain chunk against a raw read of the same bytes, and 1,000 Put calls
// of small records, one by one and in a batch. The last line is the Get/raw ratio.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

#include "pak/pak_file.h"

namespace {

// 10u << 20 is 10,485,760 bytes; main checks every Get against this size and aborts on a mismatch.
constexpr std::uint32_t kBigSize = 10u << 20;
constexpr int kRounds = 15;
constexpr int kPuts = 1000;

// The best of several rounds, in seconds.
double Best(int rounds, const std::function<void()>& run) {
  // Starting at 1e9 makes the first round's time replace it, so with rounds >= 1 the result is
  // always a measured time.
  double best = 1e9;
  for (int i = 0; i < rounds; ++i) {
    auto start = std::chrono::steady_clock::now();
    run();
    best = std::min(
        best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

// Eight 32-bit fields, 32 bytes with no padding, so each Put stores the same small fixed size.
struct Record {
  std::uint32_t id, flags, counters[6];
};

double PutRecords(const std::string& path, bool batched) {
  // The lambda opens and closes the pak inside each round, so every time includes opening the file
  // and the pak's destructor.
  return Best(3, [&] {
    cPakFile pak(path, false, 0, PAK_COMPRESSION_ZLIB, PAK_READ_WRITE);
    if (batched) pak.BeginBatch();
    for (int i = 0; i < kPuts; ++i) {
      Record record{static_cast<std::uint32_t>(i), 3, {1, 2, 3, 4, 5, 6}};
      pak.PutRecord(MakeTag("INDX"), i + 1, record);
    }
    if (batched) pak.EndBatch();
  });
}

}  // namespace

int main() {
  std::string pattern = (std::filesystem::temp_directory_path() / "bench_pak.XXXXXX").string();
  const std::string folder = mkdtemp(pattern.data());
  const std::string path = folder + "/big.pak";
  std::vector<std::uint8_t> bytes(kBigSize);
  for (std::uint32_t i = 0; i < kBigSize; ++i)
    bytes[i] = static_cast<std::uint8_t>(i * 7 + (i >> 9));
  {
    // The chunk is stored without compression, so its bytes lie unchanged in the file and the raw
    // read at its offset reads the same data Get returns.
    cPakFile pak(path, false, 0, PAK_COMPRESSION_NONE, PAK_READ_WRITE);
    pak.PutBytes(MakeTag("DATA"), 1, bytes);
  }
  // The writer's scope has closed, so this read-only open sees the finished file.
  cPakFile pak(path, true);
  const std::uint32_t offset = pak.GetOffset(MakeTag("DATA"), 1);
  cFile raw;
  raw.Open(path, GENERIC_READ, FILE_SHARE_READ);
  double get_seconds = Best(kRounds, [&] {
    std::vector<std::uint8_t> chunk = pak.Get(MakeTag("DATA"), 1);
    if (chunk.size() != kBigSize) std::abort();
  });
  double raw_seconds = Best(kRounds, [&] {
    // The buffer is allocated inside the timed lambda, as Get must allocate its vector, so both
    // sides pay for a 10 MB allocation.
    std::vector<std::uint8_t> chunk(kBigSize);
    raw.Seek(offset, FILE_BEGIN);
    raw.Read(chunk.data(), kBigSize);
  });
  raw.Close();
  double put_seconds = PutRecords(folder + "/puts.pak", false);
  double batch_seconds = PutRecords(folder + "/batch.pak", true);
  std::filesystem::remove_all(folder);

  std::printf("pak_get_10mb_seconds %.6f\n", get_seconds);
  std::printf("raw_read_10mb_seconds %.6f\n", raw_seconds);
  std::printf("put_1000_small_seconds %.6f\n", put_seconds);
  std::printf("put_1000_small_batched_seconds %.6f\n", batch_seconds);
  std::printf("ratio pak_get_vs_raw_read %.3f\n", raw_seconds / get_seconds);
  return 0;
}
