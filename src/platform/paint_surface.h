#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace platform {

// A colour as 0xRRGGBB.
using Rgb = std::uint32_t;
constexpr Rgb kBlack = 0x000000;
constexpr Rgb kWhite = 0xFFFFFF;
constexpr Rgb kOlive = 0x808000;
constexpr Rgb kGreen = 0x008000;
// The system's colour for greyed-out text.
constexpr Rgb kGrayText = 0x808080;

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

// How text is written: the toolkit's small user-interface font (about 11 pixels high).
struct TextStyle {
  Rgb colour = kBlack;
  bool bold = false;
};

// Something a window paints on (a paint box during its paint handler); the GTK one draws with
// cairo. Coordinates are the paint box's own, (0, 0) at its top-left corner.
class PaintSurface {
 public:
  virtual ~PaintSurface() = default;
  // Copies the picture 1:1 with its top-left corner at (x, y); false when the surface fails.
  virtual bool DrawImage(int x, int y, const Argb32Image& image) = 0;
  virtual void FillRect(const Rect& rect, Rgb colour) = 0;
  // Writes one line of text with its top-left corner at (x, y); returns its extent.
  virtual Size DrawText(int x, int y, const std::string& text, const TextStyle& style) = 0;
  // The extent the text would take, without drawing it.
  virtual Size TextExtent(const std::string& text, const TextStyle& style) = 0;
};

}  // namespace platform
