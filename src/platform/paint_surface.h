#pragma once
#include <cstdint>
#include <vector>

namespace platform {

// A picture in cairo's ARGB32 layout: rows top-down, `stride` bytes apart; each pixel is one
// native-endian 32-bit word 0xAARRGGBB with the colour premultiplied by alpha.
struct Argb32Image {
  int width = 0;
  int height = 0;
  int stride = 0;
  std::vector<std::uint32_t> words;

  const unsigned char* Bytes() const {
    return reinterpret_cast<const unsigned char*>(words.data());
  }
};

// cairo_format_stride_for_width for ARGB32: whole bytes per row, rounded up to 4.
constexpr int Argb32Stride(int width) {
  return ((32 * width + 7) / 8 + 3) & ~3;
}

// Something a window paints on (a paint box); the GTK one draws with cairo.
class PaintSurface {
 public:
  virtual ~PaintSurface() = default;
  // Copies the picture 1:1 with its top-left corner at (x, y); false when the surface fails.
  virtual bool DrawImage(int x, int y, const Argb32Image& image) = 0;
};

}  // namespace platform
