// Windows bitmap files from outside: the header checks, the colour table and RLE8/RLE4 data.
#include <cstring>
#include <stdexcept>
#include <vector>

#include "foundation/file.h"
#include "imaging/bitmap.h"
#include "memory_file.h"

namespace {

// Small pictures are widened and converted too; big ones would only make runs slow.
constexpr std::int64_t kMaxConvertedPixels = 1 << 20;

// When the first byte is odd, the input is run-length data behind a made-up valid header,
// so that the decoders are reached at once; otherwise it is a whole file.
std::vector<std::uint8_t> MakeFile(const std::uint8_t* data, std::size_t size) {
  if (size < 4 || data[0] % 2 == 0) return {data, data + size};
  bool rle4 = data[0] & 2;
  BITMAPINFOHEADER info =
      MakeInfoHeader(data[1] + 1, data[2] + 1, rle4 ? 4 : 8, rle4 ? BI_RLE4 : BI_RLE8);
  info.biClrUsed = data[3];
  info.biSizeImage = static_cast<std::uint32_t>(size - 4);
  BITMAPFILEHEADER head{};
  head.bfType = kBitmapSignature;
  std::vector<std::uint8_t> file(sizeof head + sizeof info + 4u * cBitmap::ColorCount(info));
  std::memcpy(file.data(), &head, sizeof head);
  std::memcpy(file.data() + sizeof head, &info, sizeof info);
  file.insert(file.end(), data + 4, data + size);
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static MemoryFile memory;
  std::vector<std::uint8_t> bytes = MakeFile(data, size);
  cFile file;
  file.Open(memory.Fill(bytes.data(), bytes.size()), GENERIC_READ, FILE_SHARE_READ);
  cBitmap bitmap;
  try {
    bitmap.ReadBitmap(file);
    if (std::int64_t{bitmap.header.biWidth} * bitmap.header.biHeight <= kMaxConvertedPixels) {
      bitmap.ToArgb32();
      bitmap.Increase24Bit();
    }
  } catch (const std::runtime_error&) {
  }
  file.Close();
  return 0;
}
