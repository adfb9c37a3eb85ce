// Drawing bitmaps as ARGB32 pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "fakes/fake_paint_surface.h"
#include "imaging/bitmap.h"
#include "picture_files.h"
#include "platform/paint_surface.h"

#ifdef SAVERHOST_HAVE_CAIRO
#include <cairo.h>
#endif

namespace {

// Bottom row A B C, top row D E F; the padding bytes hold junk that must not show.
void MakeTwoRows(cBitmap& bitmap) {
  // At 3 pixels and 24 bits a row holds 9 bytes, padded to a 12-byte stride. That leaves 3 junk
  // bytes, the 0xEE bytes, at the end of each row.
  Blank(bitmap, 3, 2, 24);
  const std::uint8_t bgr[24] = {0x0A, 0x1A, 0x2A, 0x0B, 0x1B, 0x2B, 0x0C, 0x1C,
                                0x2C, 0xEE, 0xEE, 0xEE, 0x0D, 0x1D, 0x2D, 0x0E,
                                0x1E, 0x2E, 0x0F, 0x1F, 0x2F, 0xEE, 0xEE, 0xEE};
  // The bytes are blue, green, red per pixel, with the bottom row stored first.
  std::copy(std::begin(bgr), std::end(bgr), bitmap.pixels);
}

TEST(BitmapToArgb32, TurnsBottomUpBgrIntoTopDownOpaqueWords) {
  cBitmap bitmap;
  MakeTwoRows(bitmap);
  platform::Argb32Image image = bitmap.ToArgb32();
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.height, 2);
  EXPECT_EQ(image.stride, 12);
  // The first output row is the stored top row D E F. Bytes 0x0D 0x1D 0x2D become 0xFF2D1D0D:
  // alpha 0xFF, then red, green and blue. The stride is 3 words of 4 bytes, and no 0xEE byte
  // appears.
  EXPECT_EQ(image.words, (std::vector<std::uint32_t>{0xFF2D1D0D, 0xFF2E1E0E, 0xFF2F1F0F,  //
                                                     0xFF2A1A0A, 0xFF2B1B0B, 0xFF2C1C0C}));
}

TEST(BitmapToArgb32, PaletteBitmapsShowTheirTableColours) {
  cBitmap bitmap;
  // 9 pixels at 1 bit need 2 bytes, so the row stride is 4 bytes. Bit 7 of byte 0 is pixel 0, bit
  // 7 of byte 1 is pixel 8, and every other pixel is index 0.
  Blank(bitmap, 9, 1, 1);
  bitmap.colors[0] = {0x10, 0x20, 0x30, 0x99};  // the reserved byte is not alpha
  bitmap.colors[1] = {0x40, 0x50, 0x60, 0};
  bitmap.pixels[0] = 0b10000000;
  bitmap.pixels[1] = 0b10000000;
  std::vector<std::uint32_t> expected(9, 0xFF302010);
  expected[0] = expected[8] = 0xFF605040;
  EXPECT_EQ(bitmap.ToArgb32().words, expected);
}

TEST(BitmapDraw, HandsTheWholePictureToTheSurfaceAtItsPosition) {
  cBitmap bitmap;
  FakePaintSurface surface;
  // An empty bitmap draws nothing and reports false.
  EXPECT_FALSE(bitmap.Draw(surface, 0, 0));  // nothing to draw
  EXPECT_TRUE(surface.images.empty());

  MakeTwoRows(bitmap);
  EXPECT_TRUE(bitmap.Draw(surface, 5, -7));
  ASSERT_EQ(surface.images.size(), 1u);
  EXPECT_EQ(surface.images[0].x, 5);
  EXPECT_EQ(surface.images[0].y, -7);
  EXPECT_EQ(surface.images[0].image.words, bitmap.ToArgb32().words);

  // When the surface fails, Draw returns that false result.
  surface.drawResult = false;
  EXPECT_FALSE(bitmap.Draw(surface, 0, 0));
}

#ifdef SAVERHOST_HAVE_CAIRO
// For widths 0 to 69, platform::Argb32Stride must give the stride cairo computes for ARGB32.
TEST(Argb32Stride, FollowsCairo) {
  for (int width = 0; width < 70; ++width)
    EXPECT_EQ(platform::Argb32Stride(width),
              cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width));
}
#endif

}  // namespace
