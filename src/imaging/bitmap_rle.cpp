// Decoding the run-length encoded BMP formats.
#include <cstdlib>
#include <span>
#include <stdexcept>

#include "foundation/errors.h"
#include "imaging/bitmap.h"

namespace {

// Expands RLE8 or RLE4 data into plain rows. Every read and write is checked against its
// buffer, since the data comes from outside; positions are 64-bit so deltas cannot wrap.
class RleDecoder {
 public:
  RleDecoder(std::span<const std::uint8_t> input, std::span<std::uint8_t> output,
             std::uint32_t stride, bool nibbles)
      : input_(input), output_(output), stride_(stride), nibbles_(nibbles) {}

  // True when the end-of-bitmap escape was reached with every access in bounds.
  bool Decode() {
    for (;;) {
      std::uint8_t count, value;
      if (!Next(count) || !Next(value)) return false;
      if (count > 0) {
        if (!EncodedRun(count, value)) return false;
        continue;
      }
      switch (value) {
        case 0:  // end of line
          rowStart_ += stride_;
          x_ = 0;
          break;
        case 1:  // end of bitmap
          return true;
        case 2: {  // delta
          std::uint8_t dx, dy;
          if (!Next(dx) || !Next(dy)) return false;
          x_ += dx;
          rowStart_ += std::uint64_t{dy} * stride_;
          break;
        }
        default:
          if (!AbsoluteRun(value)) return false;
      }
    }
  }

 private:
  bool Next(std::uint8_t& byte) {
    if (in_ >= input_.size()) return false;
    byte = input_[in_++];
    return true;
  }

  std::uint64_t ByteOf(std::uint64_t x) const { return nibbles_ ? x / 2 : x; }

  // Pixel k of a run taken from `byte`: RLE4 alternates high and low nibble.
  std::uint8_t PixelOf(std::uint8_t byte, std::uint32_t k) const {
    if (!nibbles_) return byte;
    return k % 2 == 0 ? byte >> 4 : byte & 0x0F;
  }

  bool Fits(std::uint32_t count) const {
    return rowStart_ + ByteOf(x_ + count - 1) < output_.size();
  }

  // An even pixel sets the high nibble and clears the low one; an odd one fills the low nibble.
  void Put(std::uint8_t pixel) {
    std::uint8_t& target = output_[rowStart_ + ByteOf(x_)];
    if (!nibbles_)
      target = pixel;
    else if (x_ % 2 == 0)
      target = static_cast<std::uint8_t>(pixel << 4);
    else
      target |= pixel;
    ++x_;
  }

  bool EncodedRun(std::uint32_t count, std::uint8_t value) {
    if (!Fits(count)) return false;
    for (std::uint32_t k = 0; k < count; ++k) Put(PixelOf(value, k));
    return true;
  }

  bool AbsoluteRun(std::uint32_t count) {
    std::uint32_t bytes = nibbles_ ? (count + 1) / 2 : count;
    std::uint32_t padded = bytes + bytes % 2;
    if (input_.size() - in_ < padded || !Fits(count)) return false;
    for (std::uint32_t k = 0; k < count; ++k) Put(PixelOf(input_[in_ + ByteOf(k)], k));
    in_ += padded;
    return true;
  }

  std::span<const std::uint8_t> input_;
  std::span<std::uint8_t> output_;
  std::uint64_t stride_;
  bool nibbles_;
  std::size_t in_ = 0;
  std::uint64_t rowStart_ = 0;
  std::uint64_t x_ = 0;
};

}  // namespace

void cBitmap::DecodeRLE8() {
  DecodeRLE(false);
}

void cBitmap::DecodeRLE4() {
  DecodeRLE(true);
}

void cBitmap::DecodeRLE(bool nibbles) {
  if (pixels == nullptr) throw std::runtime_error(ErrorText(ERR_BAD_FORMAT));
  std::optional<std::uint32_t> bytes =
      PixelBytes(header.biWidth, header.biHeight, header.biBitCount);
  std::uint8_t* block = NewBlock(bytes);
  if (block == nullptr) throw std::runtime_error(ErrorText(bytes ? ERR_NO_MEMORY : ERR_BAD_FORMAT));
  RleDecoder decoder({pixels, ImageSize(header)}, {block, *bytes}, rowStride, nibbles);
  if (!decoder.Decode()) {
    std::free(block);
    throw std::runtime_error(ErrorText(ERR_BAD_FORMAT));
  }
  ReplacePixels(block);
  header.biCompression = BI_RGB;
  header.biSizeImage = 0;
}
