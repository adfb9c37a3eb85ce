// Reading BMP files into a bitmap.
#include <algorithm>
#include <stdexcept>

#include "foundation/errors.h"
#include "foundation/file.h"
#include "imaging/bitmap.h"

namespace {

[[noreturn]] void Fail(std::uint32_t code) {
  throw std::runtime_error(ErrorText(code));
}

// Uncompressed rows are accepted at every depth; run-length coding is accepted only at 4 and 8
// bits.
bool IsSupportedLayout(const BITMAPINFOHEADER& h) {
  switch (h.biBitCount) {
    case 1:
    case 24:
      return h.biCompression == BI_RGB;
    case 4:
      return h.biCompression == BI_RGB || h.biCompression == BI_RLE4;
    case 8:
      return h.biCompression == BI_RGB || h.biCompression == BI_RLE8;
    default:
      return false;
  }
}

// The largest pixel block the picture needs: its stored data or its plain rows. Nothing when
// the header's sizes are out of bounds.
std::optional<std::uint32_t> PixelBlockSize(const BITMAPINFOHEADER& h) {
  // The block must hold both the stored data read into it and the decoded rows, so the larger size
  // is taken. A biSizeImage over kMaxPixelBytes is refused before ImageSize can return it.
  auto rows = cBitmap::PixelBytes(h.biWidth, h.biHeight, h.biBitCount);
  if (!rows || h.biSizeImage > cBitmap::kMaxPixelBytes) return std::nullopt;
  return std::max(*rows, cBitmap::ImageSize(h));
}

}  // namespace

// The picture is read starting at offset bytes into the file.
void cBitmap::LoadFromFile(const std::string& path, std::uint32_t offset) {
  Clear();
  cFile file;
  file.Open(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
  cFileCloser closer(file);
  file.Seek(offset, FILE_BEGIN);
  ReadBitmap(file);
}

void cBitmap::ReadBitmap(cFile& file) {
  Clear();
  try {
    BITMAPFILEHEADER fileHeader;
    file.Read(&fileHeader, sizeof fileHeader);
    if (fileHeader.bfType != kBitmapSignature) Fail(ERR_BAD_FORMAT);
    file.Read(&header, sizeof header);
    std::optional<std::uint32_t> blockSize = PixelBlockSize(header);
    // Top-down pictures (height not positive) are refused here, and so are palettes over 256
    // entries, which would overrun colors; both checks happen before the palette is read.
    if (!IsSupportedLayout(header) || header.biClrUsed > 256 || header.biHeight <= 0 || !blockSize)
      Fail(ERR_BAD_FORMAT);
    file.Read(colors, ColorCount(header) * sizeof(RGBQUAD));
    std::uint8_t* block = NewBlock(blockSize);
    if (block == nullptr) Fail(ERR_NO_MEMORY);
    ReplacePixels(block);
    rowStride = RowStride(static_cast<std::uint32_t>(header.biWidth), header.biBitCount);
    // The stored data, coded or not, fills the start of the block, and the run-length decoders
    // then turn it into rows.
    file.Read(pixels, ImageSize(header));
    if (header.biCompression == BI_RLE8) DecodeRLE8();
    if (header.biCompression == BI_RLE4) DecodeRLE4();
  } catch (...) {
    Clear();
    throw;
  }
}
