// cBitmap: BMP reading, copying and conversion.
#include "imaging/bitmap.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "bitmap_bytes.h"
#include "foundation/errors.h"
#include "imaging/image.h"
#include "picture_files.h"

namespace {

// The stride is width times bits rounded up to whole 4-byte words: 33 pixels at 1 bit is 33 bits,
// then 5 bytes, then 8. With 0 used colours the table holds 2, 16 or 256 entries up to 8 bits and
// none above that. A zero image size field means stride times height.
TEST(BitmapSizes, RowStrideColorCountAndImageSize) {
  struct Case {
    std::int32_t width;
    std::uint16_t bits;
    std::uint32_t stride, colors;
  } cases[] = {
      {1, 1, 4, 2},   {32, 1, 4, 2},  {33, 1, 8, 2},  {1, 4, 4, 16}, {8, 4, 4, 16},
      {9, 4, 8, 16},  {1, 8, 4, 256}, {5, 8, 8, 256}, {1, 24, 4, 0}, {4, 24, 12, 0},
      {5, 24, 16, 0}, {3, 16, 12, 0}, {3, 32, 12, 0},
  };
  for (const Case& c : cases) {
    BITMAPINFOHEADER h = MakeInfoHeader(c.width, 3, c.bits, BI_RGB);
    EXPECT_EQ(cBitmap::RowStride(static_cast<std::uint32_t>(c.width), c.bits), c.stride)
        << c.width << "/" << c.bits;
    EXPECT_EQ(cBitmap::ColorCount(h), c.colors) << c.bits;
    EXPECT_EQ(cBitmap::ImageSize(h), 3 * c.stride);
    // Non-zero used-colour and image-size fields replace the computed values.
    h.biClrUsed = 7;
    h.biSizeImage = 1234;
    EXPECT_EQ(cBitmap::ColorCount(h), 7u);
    EXPECT_EQ(cBitmap::ImageSize(h), 1234u);
  }
}

class BitmapFile : public PictureTest {
 protected:
  // Loads hand-made bytes through the Windows bitmap path of the image loader.
  void LoadBytes(const Bytes& bytes) {
    WriteFile(Path("picture.bmp"), bytes);
    // Type 0 leaves the choice to the file extension, so .bmp sends these bytes to the bitmap
    // reader.
    image.Load(0, 0, Path("picture.bmp"));
  }
  // Returns the exception text after checking that the failed load left no pixels and a zero
  // width, or "loaded" when nothing was thrown.
  std::string LoadError(const Bytes& bytes) {
    try {
      LoadBytes(bytes);
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(image.pixels, nullptr);
      EXPECT_EQ(image.header.biWidth, 0);
      return e.what();
    }
    return "loaded";
  }
  cImage image;
};

TEST_F(BitmapFile, ImageMagickBitmapsMatchWhatImageMagickDecodes) {
  struct Case {
    const char* source;
    const char* options;
    std::uint16_t bits;
    std::uint32_t compression;
  } cases[] = {
      {"-size 37x5 pattern:checkerboard", "-monochrome", 1, BI_RGB},
      {"-size 37x9 gradient:red-blue", "-type palette -compress none", 4, BI_RGB},
      {"-size 37x40 gradient:orange-navy", "-type palette -compress none", 8, BI_RGB},
      {"-size 37x40 gradient:orange-navy", "-type palette -compress RLE", 8, BI_RLE8},
      {"-size 37x20 -seed 3 plasma:", "-type palette -compress RLE", 8, BI_RLE8},
      {"-size 37x20 -seed 3 plasma:", "-type truecolor", 24, BI_RGB},
  };
  for (const Case& c : cases) {
    std::string path = Path("magick.bmp");
    // The BMP3: prefix makes ImageMagick write the version 3 layout with the 40-byte info header.
    Run(std::string("convert ") + c.source + " " + c.options + " BMP3:'" + path + "'");
    Bytes file = ReadFile(path);
    ASSERT_GT(file.size(), 54u);
    // The depth and compression ImageMagick chose are the ones this case is about.
    ASSERT_EQ(file[28], c.bits) << c.options;
    ASSERT_EQ(file[30], c.compression) << c.options;
    Bytes expected = MagickRgb(path);

    image.Load(0, 0, path);
    EXPECT_EQ(image.header.biBitCount, c.bits);
    // Run-length files are decoded on load, so every case reports BI_RGB.
    EXPECT_EQ(image.header.biCompression, BI_RGB);
    EXPECT_EQ(RgbOfArgb(image.ToArgb32()), expected) << c.options;
    // Widening to 24 bits must keep every colour the palette image showed.
    ASSERT_TRUE(image.Increase24Bit());
    EXPECT_EQ(image.header.biBitCount, 24);
    EXPECT_EQ(Rgb24TopDown(image), expected) << c.options;
  }
}

TEST_F(BitmapFile, ReadsABitmapAtAnOffset) {
  Bytes bytes(1000, 'P');
  // The pixel bytes 1 2 3 are blue, green, red, so the picture reads back as 3 2 1 in red, green,
  // blue order. The two zeros pad the 6-byte row to 8.
  Bytes bmp = MakeBmp(MakeInfoHeader(2, 1, 24, BI_RGB), {}, {1, 2, 3, 4, 5, 6, 0, 0});
  bytes.insert(bytes.end(), bmp.begin(), bmp.end());
  WriteFile(Path("data.pak"), bytes);
  image.LoadFromFile(Path("data.pak"), 1000);
  EXPECT_EQ(Rgb24TopDown(image), (Bytes{3, 2, 1, 6, 5, 4}));
  // Reading from one byte too early puts the header in the wrong place, and the load throws.
  EXPECT_THROW(image.LoadFromFile(Path("data.pak"), 999), std::runtime_error);
}

// Each case changes one field of a valid 4x2 8-bit header, and the loader must refuse it as a bad
// format. Two cases exceed 32 bits: 0x40000001 colours times 4 bytes, and a 0x30000-byte stride
// times 0x10000 rows.
TEST_F(BitmapFile, RefusesUnsupportedOrHostileHeaders) {
  struct Case {
    const char* what;
    void (*change)(BITMAPINFOHEADER&);
  } cases[] = {
      {"4 bits with RLE8",
       [](BITMAPINFOHEADER& h) { h.biBitCount = 4, h.biCompression = BI_RLE8; }},
      {"8 bits with RLE4", [](BITMAPINFOHEADER& h) { h.biCompression = BI_RLE4; }},
      {"1 bit with RLE4", [](BITMAPINFOHEADER& h) { h.biBitCount = 1, h.biCompression = BI_RLE4; }},
      {"24 bits with RLE8",
       [](BITMAPINFOHEADER& h) { h.biBitCount = 24, h.biCompression = BI_RLE8; }},
      {"16 bits", [](BITMAPINFOHEADER& h) { h.biBitCount = 16; }},
      {"32 bits", [](BITMAPINFOHEADER& h) { h.biBitCount = 32; }},
      {"bit fields", [](BITMAPINFOHEADER& h) { h.biCompression = 3; }},
      {"257 colours", [](BITMAPINFOHEADER& h) { h.biClrUsed = 257; }},
      {"colours overflowing x4", [](BITMAPINFOHEADER& h) { h.biClrUsed = 0x40000001; }},
      {"top-down", [](BITMAPINFOHEADER& h) { h.biHeight = -2; }},
      {"no rows", [](BITMAPINFOHEADER& h) { h.biHeight = 0; }},
      {"negative width", [](BITMAPINFOHEADER& h) { h.biWidth = -4; }},
      {"width overflowing the stride", [](BITMAPINFOHEADER& h) { h.biWidth = 0x7FFFFFFF; }},
      {"24-bit stride x height past 32 bits",
       [](BITMAPINFOHEADER& h) { h.biBitCount = 24, h.biWidth = 0x10000, h.biHeight = 0x10000; }},
      {"absurd size", [](BITMAPINFOHEADER& h) { h.biWidth = 60000, h.biHeight = 60000; }},
      {"absurd image size field", [](BITMAPINFOHEADER& h) { h.biSizeImage = 0xFFFFFFF0; }},
  };
  for (const Case& c : cases) {
    BITMAPINFOHEADER h = MakeInfoHeader(4, 2, 8, BI_RGB);
    c.change(h);
    EXPECT_EQ(LoadError(MakeBmp(h, GreyTable(256), Bytes(64, 0))), ErrorText(ERR_BAD_FORMAT))
        << c.what;
  }
  Bytes wrongSignature = MakeBmp(MakeInfoHeader(4, 2, 8, BI_RGB), GreyTable(256), Bytes(8, 0));
  // Changing a single signature byte is enough for the file to be refused.
  wrongSignature[1] = 'X';
  EXPECT_EQ(LoadError(wrongSignature), ErrorText(ERR_BAD_FORMAT));
}

// The whole file is 14 + 40 + 24 = 78 bytes. Cutting it anywhere, even one byte short, gives the
// file layer's "End of file." text.
TEST_F(BitmapFile, ShortFilesPassTheFileErrorOn) {
  Bytes whole = MakeBmp(MakeInfoHeader(3, 2, 24, BI_RGB), {}, Bytes(24, 7));
  for (std::size_t size : {std::size_t{0}, std::size_t{10}, std::size_t{30}, whole.size() - 1})
    EXPECT_EQ(LoadError(Bytes(whole.begin(), whole.begin() + static_cast<long>(size))),
              "End of file.")
        << size;
  LoadBytes(whole);
  EXPECT_EQ(image.rowStride, 12u);
}

TEST_F(BitmapFile, ImageSizeFieldDecidesHowMuchIsRead) {
  // A larger field reads more than the rows hold; the pixel memory grows to match.
  BITMAPINFOHEADER h = MakeInfoHeader(1, 1, 24, BI_RGB);
  // The field asks for 40 bytes although one 24-bit pixel needs a stride of only 4.
  h.biSizeImage = 40;
  Bytes data(40, 0xAB);
  data[0] = 1, data[1] = 2, data[2] = 3;
  LoadBytes(MakeBmp(h, {}, data));
  EXPECT_EQ(Rgb24TopDown(image), (Bytes{3, 2, 1}));
  // The last of the 40 bytes is kept, so the pixel block is 40 bytes long.
  EXPECT_EQ(image.pixels[39], 0xAB);
  // One byte short of the field's 40 is an end-of-file error.
  EXPECT_EQ(LoadError(MakeBmp(h, {}, Bytes(39, 0))), "End of file.");
}

TEST_F(BitmapFile, ColourTableSizeFollowsTheUsedColoursField) {
  // Used colours 0 on 8 bits: 256 entries come before the pixels.
  LoadBytes(MakeBmp(MakeInfoHeader(2, 1, 8, BI_RGB), GreyTable(256), {200, 255, 0, 0}));
  // With a 2-pixel 8-bit row the stride is 4, so the pixels are indices 200 and 255 followed by 2
  // padding bytes.
  EXPECT_EQ(RgbOfArgb(image.ToArgb32()), (Bytes{200, 200, 200, 255, 255, 255}));
  // Used colours 3: three entries, then the pixels.
  BITMAPINFOHEADER h = MakeInfoHeader(2, 1, 8, BI_RGB);
  h.biClrUsed = 3;
  // Index 2 is stored {3, 2, 1} as blue, green, red, so it reads back as 1 2 3; index 1 reads back
  // as 4 5 6.
  LoadBytes(MakeBmp(h, {{9, 8, 7, 0}, {6, 5, 4, 0}, {3, 2, 1, 0}}, {2, 1, 0, 0}));
  EXPECT_EQ(RgbOfArgb(image.ToArgb32()), (Bytes{1, 2, 3, 4, 5, 6}));
  // A 24-bit file with used colours 0 has no table.
  LoadBytes(MakeBmp(MakeInfoHeader(1, 1, 24, BI_RGB), {}, {1, 2, 3, 0}));
  EXPECT_EQ(Rgb24TopDown(image), (Bytes{3, 2, 1}));
}

// Bits are read from the most significant bit down. The 3-pixel rows grow from a 4-byte stride to
// 12 bytes (9 bytes plus padding), and the colour table count drops to 0.
TEST(Increase24Bit, SpreadsPackedIndicesThroughTheColourTable) {
  cBitmap bitmap;
  Blank(bitmap, 3, 2, 1);
  bitmap.colors[0] = {0, 0, 0, 0};
  bitmap.colors[1] = {0xFF, 0xFF, 0xFF, 0};
  bitmap.pixels[0] = 0b10100000;  // bottom row: white, black, white
  bitmap.pixels[4] = 0b01000000;  // top row: black, white, black
  ASSERT_TRUE(bitmap.Increase24Bit());
  EXPECT_EQ(bitmap.rowStride, 12u);
  EXPECT_EQ(bitmap.header.biClrUsed, 0u);
  EXPECT_EQ(Bytes(bitmap.pixels, bitmap.pixels + 24),
            (Bytes{0xFF, 0xFF, 0xFF, 0,    0,    0,    0xFF, 0xFF, 0xFF, 0, 0, 0,  //
                   0,    0,    0,    0xFF, 0xFF, 0xFF, 0,    0,    0,    0, 0, 0}));
  // Calling it on a bitmap that is already 24 bits still returns true.
  EXPECT_TRUE(bitmap.Increase24Bit());  // already 24 bits
}

TEST(Increase24Bit, ABlockTooBigToHoldNamesTheOperation) {
  // 12 MiB at 1 bit per pixel would need 288 MiB at 24.
  cBitmap bitmap;
  // A width of 2^24 pixels at 1 bit is 2 MiB per row, 12 MiB for 6 rows. At 24 bits that becomes
  // 48 MiB per row, 288 MiB in all.
  Blank(bitmap, 1 << 24, 6, 1);
  try {
    bitmap.Increase24Bit();
    FAIL() << "widened past the pixel limit";
  } catch (const std::runtime_error& e) {
    // The message is the error text followed directly by the operation name, with no separator.
    EXPECT_STREQ(e.what(), "Memory allocation failed.cBitmap::Increase24Bit");
  }
  // The failure leaves the header at its old depth.
  EXPECT_EQ(bitmap.header.biBitCount, 1);
}

TEST(Increase24Bit, FourBitIndicesTakeTheHighNibbleFirst) {
  cBitmap bitmap;
  Blank(bitmap, 3, 1, 4);
  bitmap.colors[1] = {1, 1, 1, 0};
  bitmap.colors[2] = {2, 2, 2, 0};
  bitmap.colors[15] = {15, 15, 15, 0};
  // Byte 0x12 holds pixels 1 and 2. The high nibble of 0xF0 is pixel 15, and its low nibble is row
  // padding.
  bitmap.pixels[0] = 0x12;
  bitmap.pixels[1] = 0xF0;
  ASSERT_TRUE(bitmap.Increase24Bit());
  EXPECT_EQ(Rgb24TopDown(bitmap), (Bytes{1, 1, 1, 2, 2, 2, 15, 15, 15}));
}

}  // namespace
