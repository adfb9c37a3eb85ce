// cDither: resampling 24-bit pictures.
#include "imaging/dither.h"

#include <cstring>

// A nearest-neighbour scale: destination pixel (i, j) copies source row i*sourceHeight/height and
// column j*sourceWidth/width, computed in 64 bits so the products cannot overflow. Example:
// shrinking width 10 to 4 picks columns 0, 2, 5 and 7.
std::uint32_t cDither::Resize(cBitmap& bitmap, std::int32_t width, std::int32_t height) {
  BITMAPINFOHEADER& source = bitmap.header;
  std::int64_t sourceWidth = source.biWidth, sourceHeight = source.biHeight;
  if (source.biBitCount != 24 || bitmap.pixels == nullptr) return SetError(ERR_BAD_FORMAT);
  // An unchanged size is reported as success and leaves the pixels untouched.
  if (source.biWidth == width && source.biHeight == height) return SetError(0);
  // An empty source has no pixel to pick from, and a negative size none to fill.
  if (sourceWidth <= 0 || sourceHeight <= 0 || width < 0 || height < 0)
    return SetError(ERR_BAD_FORMAT);
  std::uint8_t* block = cBitmap::NewBlock(cBitmap::PixelBytes(width, height, 24));
  if (block == nullptr) return SetError(ERR_NO_MEMORY);
  // The new rows use the padded stride of the target width, while source rows are stepped by the
  // bitmap's own rowStride.
  std::uint32_t stride = cBitmap::RowStride(static_cast<std::uint32_t>(width), 24);
  for (std::int64_t i = 0; i < height; ++i) {
    const std::uint8_t* from = bitmap.pixels + i * sourceHeight / height * bitmap.rowStride;
    std::uint8_t* to = block + i * stride;
    for (std::int64_t j = 0; j < width; ++j)
      std::memcpy(to + 3 * j, from + 3 * (j * sourceWidth / width), 3);
  }
  bitmap.ReplacePixels(block);
  // The header is rebuilt from scratch, so fields such as biSizeImage and the resolution go back
  // to 0.
  source = MakeInfoHeader(width, height, source.biBitCount, source.biCompression);
  bitmap.rowStride = stride;
  return SetError(0);
}
