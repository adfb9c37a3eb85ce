// Shrinking pictures of any size and depth into any box, and resizing them straight to any
// size: the first bytes give the sizes, the rest fill the pixels.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "imaging/dib.h"
#include "imaging/dither.h"
#include "imaging/image.h"

namespace {

std::int32_t Take16(const std::uint8_t*& data, std::size_t& size) {
  std::int32_t value = 0;
  if (size >= 2) {
    value = static_cast<std::int16_t>(data[0] << 8 | data[1]);
    data += 2;
    size -= 2;
  }
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static constexpr std::uint16_t kDepths[] = {1, 4, 8, 24};
  const std::uint16_t depth = kDepths[data[0] % 4];
  const bool direct = data[0] & 4;  // Resize instead of FitInto
  ++data;
  --size;
  // Small pictures: the box and target sizes may be anything, negative included.
  std::int32_t width = Take16(data, size) % 300, height = Take16(data, size) % 300;
  std::int32_t boxWidth = Take16(data, size), boxHeight = Take16(data, size);
  cImage image;
  image.header = MakeInfoHeader(width, height, depth, BI_RGB);
  if (width < 0 || height < 0 || !image.AllocateBits()) return 0;
  std::size_t bytes = std::size_t{image.rowStride} * static_cast<std::size_t>(height);
  std::memcpy(image.pixels, data, std::min(bytes, size));
  try {
    if (direct) {
      cDither().Resize(image, boxWidth % 600, boxHeight % 600);
    } else {
      image.FitInto(boxWidth, boxHeight);
    }
  } catch (const std::runtime_error&) {
    // A refused resize is a result, not a fault.
  }
  return 0;
}
