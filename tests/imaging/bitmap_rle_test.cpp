// Run-length encoded BMP files.
#include <gtest/gtest.h>

#include <stdexcept>

#include "bitmap_bytes.h"
#include "foundation/errors.h"
#include "imaging/bitmap.h"
#include "picture_files.h"

namespace {

// Run-length data is decoded by reading a whole hand-made file, as the loader does.
class RleData : public PictureTest {
 protected:
  // The decoded pixel block, bottom row first; empty when decoding failed with ERR_BAD_FORMAT.
  Bytes Decode(std::int32_t width, std::int32_t height, std::uint16_t bits, const Bytes& data) {
    std::uint32_t compression = bits == 8 ? BI_RLE8 : BI_RLE4;
    BITMAPINFOHEADER h = MakeInfoHeader(width, height, bits, compression);
    h.biSizeImage = static_cast<std::uint32_t>(data.size());
    WriteFile(Path("rle.bmp"), MakeBmp(h, GreyTable(bits == 8 ? 256 : 16), data));
    cBitmap bitmap;
    try {
      bitmap.LoadFromFile(Path("rle.bmp"), 0);
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(e.what(), ErrorText(ERR_BAD_FORMAT));
      EXPECT_EQ(bitmap.pixels, nullptr);
      return {};
    }
    EXPECT_EQ(bitmap.header.biCompression, BI_RGB);
    EXPECT_EQ(bitmap.header.biSizeImage, 0u);
    return Bytes(bitmap.pixels,
                 bitmap.pixels + bitmap.rowStride * static_cast<std::uint32_t>(height));
  }
};

TEST_F(RleData, Rle8RunStopsAtTheEndOfBitmap) {
  // Pixels the data never writes stay 0.
  EXPECT_EQ(Decode(4, 1, 8, {0x03, 0x41, 0x00, 0x01}), (Bytes{0x41, 0x41, 0x41, 0x00}));
  EXPECT_EQ(Decode(4, 1, 8, {0x03, 0x41}), Bytes{});
}

TEST_F(RleData, Rle8EndOfLineDeltaAndAbsoluteRuns) {
  Bytes data = {
      0x02, 0x11, 0x00, 0x00,                    // bottom row: two pixels, end of line
      0x00, 0x03, 0x21, 0x22, 0x23, 0x00,        // absolute run of 3 plus its padding byte
      0x00, 0x02, 0x00, 0x01,                    // delta: one row up
      0x01, 0x31, 0x00, 0x04, 1,    2,    3, 4,  // then a run of 1 and an absolute run of 4
      0x00, 0x01,
  };
  EXPECT_EQ(Decode(6, 3, 8, data), (Bytes{0x11, 0x11, 0,    0,    0, 0, 0, 0,  //
                                          0x21, 0x22, 0x23, 0,    0, 0, 0, 0,  //
                                          0,    0,    0,    0x31, 1, 2, 3, 4}));
}

TEST_F(RleData, Rle8RefusesDataThatLeavesItsBuffers) {
  struct Case {
    const char* what;
    Bytes data;
  } cases[] = {
      {"no end of bitmap", {0x02, 0x11, 0x00, 0x00}},
      {"escape cut off", {0x02, 0x11, 0x00}},
      {"delta cut off", {0x00, 0x02, 0x01}},
      {"run past the output", {0x09, 0x11, 0x00, 0x01}},
      {"absolute run past the input", {0x00, 0x04, 1, 2, 3}},
      {"absolute run past the output",
       {0x00, 0x02, 0x03, 0x01, 0x00, 0x03, 1, 2, 3, 0, 0x00, 0x01}},
      {"run after lines past the top", {0x00, 0x00, 0x00, 0x00, 0x01, 0x41, 0x00, 0x01}},
      {"run after a huge delta", {0x00, 0x02, 0xFF, 0xFF, 0x01, 0x41, 0x00, 0x01}},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(4, 2, 8, c.data), Bytes{}) << c.what;
  // A run may carry on into the next row, as long as it stays inside the picture.
  EXPECT_EQ(Decode(4, 2, 8, {0x08, 0x11, 0x00, 0x01}), Bytes(8, 0x11));
  // Moving outside is harmless until something is written there.
  EXPECT_EQ(Decode(4, 2, 8, {0x00, 0x02, 0xFF, 0xFF, 0x00, 0x01}), Bytes(8, 0));
}

TEST_F(RleData, Rle4AbsoluteRunsPadToWholeWords) {
  // 3 pixels take 2 bytes and no padding; 5 pixels take 3 bytes and one padding byte.
  EXPECT_EQ(Decode(8, 1, 4, {0x00, 0x03, 0x12, 0x30, 0x00, 0x01}), (Bytes{0x12, 0x30, 0, 0}));
  EXPECT_EQ(Decode(8, 1, 4, {0x00, 0x05, 0x12, 0x34, 0x50, 0xFF, 0x00, 0x01}),
            (Bytes{0x12, 0x34, 0x50, 0}));
}

TEST_F(RleData, Rle4RunsAlternateNibbles) {
  EXPECT_EQ(Decode(8, 1, 4, {0x05, 0xAB, 0x00, 0x01}), (Bytes{0xAB, 0xAB, 0xA0, 0}));
  // After an odd delta the run starts in a low nibble; the end of line goes back to a high one.
  EXPECT_EQ(
      Decode(8, 2, 4, {0x00, 0x02, 0x01, 0x00, 0x03, 0xCD, 0x00, 0x00, 0x01, 0xE0, 0x00, 0x01}),
      (Bytes{0x0C, 0xDC, 0, 0, 0xE0, 0, 0, 0}));
  EXPECT_EQ(Decode(4, 1, 4, {0x09, 0x11, 0x00, 0x01}), Bytes{});
  EXPECT_EQ(Decode(4, 1, 4, {0x00, 0x05, 0x12, 0x34}), Bytes{});
}

}  // namespace
