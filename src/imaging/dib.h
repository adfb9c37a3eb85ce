/*
 * Declares the Windows bitmap file records packed to one-byte alignment, so that a record can be
 * copied straight to or from file bytes with no padding between fields. The static asserts fix
 * their sizes at 14, 40 and 4 bytes. MakeInfoHeader builds a minimal info header for a new
 * picture.
 */
#pragma once
#include <bit>
#include <cstdint>

// The Windows bitmap records, byte for byte as they sit in .bmp files (little-endian).
static_assert(std::endian::native == std::endian::little, "bitmap records are read in place");

// These are the values biCompression holds: uncompressed pixels, or the run-length forms with 8
// and 4 bits per pixel.
enum : std::uint32_t { BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2 };

#pragma pack(push, 1)
struct BITMAPFILEHEADER {
  std::uint16_t bfType;
  std::uint32_t bfSize;
  std::uint16_t bfReserved1;
  std::uint16_t bfReserved2;
  std::uint32_t bfOffBits;
};

struct BITMAPINFOHEADER {
  std::uint32_t biSize;
  std::int32_t biWidth;
  std::int32_t biHeight;
  std::uint16_t biPlanes;
  std::uint16_t biBitCount;
  std::uint32_t biCompression;
  std::uint32_t biSizeImage;
  std::int32_t biXPelsPerMeter;
  std::int32_t biYPelsPerMeter;
  std::uint32_t biClrUsed;
  std::uint32_t biClrImportant;
};

struct RGBQUAD {
  std::uint8_t rgbBlue;
  std::uint8_t rgbGreen;
  std::uint8_t rgbRed;
  std::uint8_t rgbReserved;
};
#pragma pack(pop)

static_assert(sizeof(BITMAPFILEHEADER) == 14);
static_assert(sizeof(BITMAPINFOHEADER) == 40);
static_assert(sizeof(RGBQUAD) == 4);

constexpr std::uint16_t kBitmapSignature = 0x4D42;  // "BM"

// A header of size 40 with one plane and every other field 0.
inline BITMAPINFOHEADER MakeInfoHeader(std::int32_t width, std::int32_t height,
                                       std::uint16_t bitCount, std::uint32_t compression) {
  BITMAPINFOHEADER header{};
  // biSize records the header's own length, 40, as the format asks of an info header.
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = bitCount;
  header.biCompression = compression;
  return header;
}
