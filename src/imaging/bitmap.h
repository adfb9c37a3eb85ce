#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "imaging/dib.h"
#include "platform/paint_surface.h"

class cFile;

// One device-independent bitmap: the info header, a 256-entry colour table and the pixel rows,
// bottom row first, each row padded to 4 bytes. Loaded pictures are 1, 4, 8 or 24 bits deep.
class cBitmap {
 public:
  cBitmap() = default;
  // Owns its pixels, so it is not copied; the destructor releases them.
  cBitmap(const cBitmap&) = delete;
  cBitmap& operator=(const cBitmap&) = delete;
  virtual ~cBitmap() { FreeBits(); }

  // The largest pixel block an outside picture may ask for (an 8192 x 8192 24-bit one fits).
  static constexpr std::uint32_t kMaxPixelBytes = 256u << 20;

  void FreeBits();
  static std::uint32_t RowStride(std::uint32_t width, std::uint32_t bitCount);
  static std::uint32_t ColorCount(const BITMAPINFOHEADER& header);
  static std::uint32_t ImageSize(const BITMAPINFOHEADER& header);
  // Bytes of row stride x height, or nothing when the size is negative or too big to hold:
  // outside pictures must not make us allocate absurd amounts or overflow.
  static std::optional<std::uint32_t> PixelBytes(std::int32_t width, std::int32_t height,
                                                 std::uint32_t bitCount);
  // Sets the row stride from the header and allocates stride x height bytes (zeroed).
  bool AllocateBits();
  // A zeroed block of `bytes` for pixels, or null when there is no size or no memory.
  static std::uint8_t* NewBlock(std::optional<std::uint32_t> bytes);
  // Frees the pixel memory and keeps `block` (from NewBlock) in its place.
  void ReplacePixels(std::uint8_t* block);

  // Every loader throws std::runtime_error with the error's text; a failed load leaves the
  // bitmap empty.
  void LoadFromFile(const std::string& path, std::uint32_t offset);
  void ReadBitmap(cFile& file);
  void DecodeRLE8();
  void DecodeRLE4();
  // Returns 0 or an error code.
  std::uint32_t LoadJPEG(const std::string& path, std::uint32_t offset);

  bool Increase24Bit();
  // The picture as cairo draws it.
  platform::Argb32Image ToArgb32() const;
  // Copies the whole bitmap 1:1 with its top-left corner at (x, y).
  bool Draw(platform::PaintSurface& surface, int x, int y) const;

  BITMAPINFOHEADER header{};
  RGBQUAD colors[256]{};
  std::uint8_t* pixels = nullptr;
  std::uint32_t rowStride = 0;

 protected:
  // Frees the pixels and clears every field, as after construction.
  void Clear();

 private:
  void DecodeRLE(bool nibbles);
  // Pixels of this bit count can be read by PixelColor.
  static bool IsReadableDepth(std::uint32_t bitCount);
  RGBQUAD PixelColor(const std::uint8_t* row, std::uint32_t x) const;
};
