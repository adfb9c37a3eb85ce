// cBitmap: creating, copying and converting device-independent bitmaps.
#include "imaging/bitmap.h"

#include <cstdlib>
#include <stdexcept>

#include "foundation/errors.h"

namespace {

// Keeps the 32-bit stride arithmetic far from overflowing.
constexpr std::int32_t kMaxWidth = 1 << 24;

}  // namespace

// std::free accepts null, so this is harmless on an empty bitmap; resetting pixels keeps a second
// call from freeing twice.
void cBitmap::FreeBits() {
  std::free(pixels);
  pixels = nullptr;
}

void cBitmap::Clear() {
  FreeBits();
  header = {};
  for (RGBQUAD& color : colors) color = {};
  rowStride = 0;
}

// Rows are padded to 4 bytes. For example, 1-bit width 10 gives (10+31)&~31 = 32 bits, which is 4
// bytes, and 24-bit width 5 gives (15+3)&~3 = 16 bytes. Any other bit count is treated as 24 bits.
std::uint32_t cBitmap::RowStride(std::uint32_t width, std::uint32_t bitCount) {
  switch (bitCount) {
    case 1:
      return ((width + 31) & ~31u) / 8;
    case 4:
      return ((width + 7) & ~7u) / 2;
    case 8:
      return (width + 3) & ~3u;
    default:
      return (3 * width + 3) & ~3u;
  }
}

// biClrUsed wins when it is nonzero; otherwise each paletted depth gets its full table and 24-bit
// gets none.
std::uint32_t cBitmap::ColorCount(const BITMAPINFOHEADER& h) {
  if (h.biClrUsed != 0) return h.biClrUsed;
  switch (h.biBitCount) {
    case 1:
      return 2;
    case 4:
      return 16;
    case 8:
      return 256;
    default:
      return 0;
  }
}

// A nonzero stored size is returned as it stands; for run-length pictures that is the size of the
// coded data, not of the rows.
std::uint32_t cBitmap::ImageSize(const BITMAPINFOHEADER& h) {
  if (h.biSizeImage != 0) return h.biSizeImage;
  return RowStride(static_cast<std::uint32_t>(h.biWidth), h.biBitCount) *
         static_cast<std::uint32_t>(h.biHeight);
}

std::optional<std::uint32_t> cBitmap::PixelBytes(std::int32_t width, std::int32_t height,
                                                 std::uint32_t bitCount) {
  // Widths above 2^24 are refused first, so 3 x width + 3 in RowStride stays within 32 bits. The
  // product is formed in 64 bits and only then compared with kMaxPixelBytes.
  if (width < 0 || height < 0 || width > kMaxWidth) return std::nullopt;
  std::uint64_t bytes = std::uint64_t{RowStride(static_cast<std::uint32_t>(width), bitCount)} *
                        static_cast<std::uint64_t>(height);
  if (bytes > kMaxPixelBytes) return std::nullopt;
  return static_cast<std::uint32_t>(bytes);
}

std::uint8_t* cBitmap::NewBlock(std::optional<std::uint32_t> bytes) {
  // A size that PixelBytes refused gives null, just like a failed allocation.
  if (!bytes) return nullptr;
  // One byte at least, so that an empty picture still holds pixel memory.
  return static_cast<std::uint8_t*>(std::calloc(*bytes == 0 ? 1 : *bytes, 1));
}

void cBitmap::ReplacePixels(std::uint8_t* block) {
  FreeBits();
  pixels = block;
}

// On failure the old pixels and stride stay as they were; the stride changes only once the new
// block exists.
bool cBitmap::AllocateBits() {
  std::uint8_t* block = NewBlock(PixelBytes(header.biWidth, header.biHeight, header.biBitCount));
  if (block == nullptr) return false;
  rowStride = RowStride(static_cast<std::uint32_t>(header.biWidth), header.biBitCount);
  ReplacePixels(block);
  return true;
}

bool cBitmap::IsReadableDepth(std::uint32_t bitCount) {
  return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24;
}

// In 1-bit rows the leftmost pixel is the high bit, so x = 5 reads bit 2 of byte 0. In 4-bit rows
// it is the high nibble. 24-bit pixels are stored blue, green, red.
RGBQUAD cBitmap::PixelColor(const std::uint8_t* row, std::uint32_t x) const {
  switch (header.biBitCount) {
    case 1:
      return colors[(row[x / 8] >> (7 - x % 8)) & 1];
    case 4:
      return colors[(row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F];
    case 8:
      return colors[row[x]];
    default:
      return RGBQUAD{row[3 * x], row[3 * x + 1], row[3 * x + 2], 0};
  }
}

// Each row is expanded through PixelColor into a new 24-bit block. The old block is kept until the
// copy is done, so a failed allocation throws with the bitmap unchanged.
bool cBitmap::Increase24Bit() {
  if (header.biBitCount == 24) return true;
  if (pixels == nullptr || !IsReadableDepth(header.biBitCount)) return false;
  auto width = static_cast<std::uint32_t>(header.biWidth);
  auto height = static_cast<std::uint32_t>(header.biHeight);
  std::uint32_t stride = RowStride(width, 24);
  std::uint8_t* block = NewBlock(PixelBytes(header.biWidth, header.biHeight, 24));
  if (block == nullptr)
    throw std::runtime_error(ErrorText(ERR_NO_MEMORY) + "cBitmap::Increase24Bit");
  for (std::uint32_t y = 0; y < height; ++y) {
    const std::uint8_t* source = pixels + std::size_t{y} * rowStride;
    std::uint8_t* target = block + std::size_t{y} * stride;
    for (std::uint32_t x = 0; x < width; ++x, target += 3) {
      RGBQUAD color = PixelColor(source, x);
      target[0] = color.rgbBlue;
      target[1] = color.rgbGreen;
      target[2] = color.rgbRed;
    }
  }
  // The palette fields and biSizeImage are cleared so that ColorCount and ImageSize derive them
  // from the new 24-bit layout: no colours, and stride x height.
  header.biBitCount = 24;
  header.biClrUsed = 0;
  header.biClrImportant = 0;
  header.biSizeImage = 0;
  rowStride = stride;
  ReplacePixels(block);
  return true;
}
