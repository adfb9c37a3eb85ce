// JPEG files from outside, decoded through libjpeg into bottom-up rows. libjpeg itself is not
// instrumented, so besides raw inputs the target also damages valid pictures it encoded.
#include <array>
#include <vector>

#include "imaging/bitmap.h"
#include "jpeg_writer.h"
#include "memory_file.h"

namespace {

using Jpeg = std::vector<unsigned char>;

const std::array<Jpeg, 4>& Seeds() {
  static const std::array<Jpeg, 4> seeds = {
      EncodeTestJpeg(19, 13, {.quality = 75}),
      EncodeTestJpeg(16, 9, {.grey = true}),
      EncodeTestJpeg(24, 17, {.progressive = true}),
      EncodeTestJpeg(33, 20, {.quality = 50, .restartRows = 1}),
  };
  return seeds;
}

// First byte 0: the rest is the file. Otherwise it picks a seed, the next byte cuts off its
// tail, and each following triple (position high, position low, value) changes one byte.
Jpeg MakeFile(const std::uint8_t* data, std::size_t size) {
  if (size < 2 || data[0] == 0) return size == 0 ? Jpeg{} : Jpeg(data + 1, data + size);
  Jpeg file = Seeds()[data[0] % Seeds().size()];
  file.resize(file.size() - std::min<std::size_t>(data[1], file.size()) / 4);
  for (std::size_t i = 2; i + 2 < size && !file.empty(); i += 3)
    file[(std::size_t{data[i]} << 8 | data[i + 1]) % file.size()] = data[i + 2];
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static MemoryFile memory;
  Jpeg file = MakeFile(data, size);
  cBitmap bitmap;
  bitmap.LoadJPEG(memory.Fill(file.data(), file.size()), 0);
  return 0;
}
