// cImage: JPEG and BMP pictures loaded, fitted and centred.
#include "imaging/image.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/errors.h"
#include "imaging/dither.h"
#include "picture_files.h"

namespace {

using ::testing::HasSubstr;

// Only the text after the last dot of the final path part counts, in any letter case. jpg and jpeg
// both mean JPEG, so photo.jpg.txt and dir.jpg/file are unknown.
TEST(GetImageType, ComparesTheLastExtensionWithoutCase) {
  struct Case {
    const char* path;
    int type;
  } cases[] = {
      {"photo.jpg", IMAGE_JPEG},        {"DIR/PHOTO.JPEG", IMAGE_JPEG},
      {"a.b.bmp", IMAGE_BITMAP},        {"picture.Bmp", IMAGE_BITMAP},
      {"noextension", IMAGE_UNKNOWN},   {"anim.gif", IMAGE_UNKNOWN},
      {"photo.jpg.txt", IMAGE_UNKNOWN}, {"dir.jpg/file", IMAGE_UNKNOWN},
  };
  for (const Case& c : cases) EXPECT_EQ(GetImageType(c.path), c.type) << c.path;
}

// The exception text must match exactly, and the image must be left empty with zero width.
void ExpectLoadFails(cImage& image, std::uint32_t offset, int type, const std::string& path,
                     const std::string& text) {
  try {
    image.Load(offset, type, path);
    ADD_FAILURE() << "loaded " << path;
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(e.what(), text);
  }
  EXPECT_EQ(image.pixels, nullptr);
  EXPECT_EQ(image.header.biWidth, 0);
}

class ImageLoad : public PictureTest {
 protected:
  // A colour picture with odd sizes, so that rows need padding.
  std::string MakeJpeg(const std::string& name, const std::string& cjpegOptions) {
    std::string ppm = Path(name + ".ppm"), jpeg = Path(name);
    Run("convert -size 61x47 -seed 7 plasma:red-blue ppm:'" + ppm + "'");
    Run("cjpeg " + cjpegOptions + " -outfile '" + jpeg + "' '" + ppm + "'");
    return jpeg;
  }
};

TEST_F(ImageLoad, UnknownAndUnsupportedTypesFail) {
  cImage image;
  WriteFile(Path("anim.gif"), {'G', 'I', 'F'});
  // Type 0 with a .gif name and with no extension gives "Unknown image type.". Type 3 on the same
  // file gives a different message, so the type argument alone changes the outcome.
  ExpectLoadFails(image, 0, 0, Path("anim.gif"), "Unknown image type.");
  ExpectLoadFails(image, 0, 0, Path("noextension"), "Unknown image type.");
  ExpectLoadFails(image, 0, 3, Path("anim.gif"), "Unsupported image type.");
}

// Both decoders are libjpeg-turbo with default settings (islow DCT, fancy upsampling), so
// the pixels are expected to be identical.
TEST_F(ImageLoad, ColourAndGreyJpegsMatchImageMagick) {
  // Baseline, 1x1-sampled, greyscale and progressive files must all decode to the same bytes
  // ImageMagick gives.
  for (const char* options :
       {"-quality 85", "-quality 95 -sample 1x1", "-grayscale", "-progressive"}) {
    std::string jpeg = MakeJpeg("picture.jpg", options);
    cImage image;
    image.Load(0, 0, jpeg);
    EXPECT_EQ(image.header.biSize, 40u);
    EXPECT_EQ(image.header.biWidth, 61);
    EXPECT_EQ(image.header.biHeight, 47);
    EXPECT_EQ(image.header.biPlanes, 1);
    EXPECT_EQ(image.header.biBitCount, 24);
    EXPECT_EQ(image.header.biCompression, BI_RGB);
    // 61 pixels times 3 bytes is 183, rounded up to 184.
    EXPECT_EQ(image.rowStride, 184u);
    EXPECT_EQ(Rgb24TopDown(image), MagickRgb(jpeg)) << options;
  }
}

TEST_F(ImageLoad, GreyJpegHasEqualBlueGreenRed) {
  cImage image;
  image.Load(0, IMAGE_JPEG, MakeJpeg("grey.jpg", "-grayscale"));
  Bytes rgb = Rgb24TopDown(image);
  ASSERT_EQ(rgb.size(), 61u * 47u * 3u);
  bool sawGrey = false;
  for (std::size_t i = 0; i < rgb.size(); i += 3) {
    ASSERT_EQ(rgb[i], rgb[i + 1]);
    ASSERT_EQ(rgb[i], rgb[i + 2]);
    // This flag makes the test fail if every pixel were only black or white, where equal channels
    // would prove little.
    sawGrey |= rgb[i] != 0 && rgb[i] != 255;
  }
  EXPECT_TRUE(sawGrey);
}

TEST_F(ImageLoad, JpegAtAnOffsetInsideABiggerFile) {
  std::string jpeg = MakeJpeg("inner.jpg", "-quality 80");
  // What lies before the picture is not a JPEG, so reading it would fail.
  Bytes pak(1000, 0xEE);
  Bytes inner = ReadFile(jpeg);
  pak.insert(pak.end(), inner.begin(), inner.end());
  pak.insert(pak.end(), 500, 0x55);
  WriteFile(Path("data.pak"), pak);
  cImage image;
  image.Load(1000, IMAGE_JPEG, Path("data.pak"));
  EXPECT_EQ(Rgb24TopDown(image), MagickRgb(jpeg));
  ExpectLoadFails(image, 0, IMAGE_JPEG, Path("data.pak"),
                  ErrorText(ERR_BAD_FORMAT) + " " + Path("data.pak"));
}

// A JPEG failure message is the error text, a space, then the path.
TEST_F(ImageLoad, JpegFailuresCarryTheCodeTextAndPath) {
  cImage image;
  ExpectLoadFails(image, 0, 0, Path("missing.jpg"),
                  "Attempt to open the file failed. " + Path("missing.jpg"));
  WriteFile(Path("text.jpg"), Bytes(300, 'x'));
  ExpectLoadFails(image, 0, 0, Path("text.jpg"),
                  "The file format is invalid or unrecognized. " + Path("text.jpg"));
}

// Half a file still yields the full width and a pixel block without throwing.
TEST_F(ImageLoad, TruncatedJpegStillLoadsSilently) {
  std::string jpeg = MakeJpeg("whole.jpg", "-quality 90");
  Bytes bytes = ReadFile(jpeg);
  bytes.resize(bytes.size() / 2);
  WriteFile(Path("half.jpg"), bytes);
  cImage image;
  image.Load(0, 0, Path("half.jpg"));
  EXPECT_EQ(image.header.biWidth, 61);
  EXPECT_NE(image.pixels, nullptr);
}

TEST_F(ImageLoad, CmykJpegIsRefused) {
  std::string jpeg = Path("cmyk.jpg");
  Run("convert -size 20x10 xc:orange -colorspace cmyk '" + jpeg + "'");
  cImage image;
  ExpectLoadFails(image, 0, 0, jpeg, ErrorText(ERR_BAD_FORMAT) + " " + jpeg);
}

// A missing bitmap gives the system's own text with the path, where a missing JPEG gives the
// loader's text.
TEST_F(ImageLoad, BitmapFileErrorsPassUnchanged) {
  cImage image;
  ExpectLoadFails(image, 0, 0, Path("missing.bmp"),
                  "No such file or directory " + Path("missing.bmp"));
}

// Both sides are scaled by the smaller box ratio, and never above 1. 41x40 into 40x40 gives a
// height of 40*40/41 = 39.02, so 39. 1000x1 gives a height of 0.04, so 0 rows.
TEST(FitInto, ShrinksKeepingTheAspectRatioAndNeverEnlarges) {
  struct Case {
    std::int32_t w, h, boxW, boxH, wantW, wantH;
  } cases[] = {
      {100, 50, 40, 40, 40, 20}, {50, 100, 40, 40, 20, 40}, {30, 30, 40, 40, 30, 30},
      {40, 40, 40, 40, 40, 40},  {41, 40, 40, 40, 40, 39},  {1000, 1, 40, 40, 40, 0},
  };
  for (const Case& c : cases) {
    cImage image;
    Blank(image, c.w, c.h, 24).FitInto(c.boxW, c.boxH);
    EXPECT_EQ(image.header.biWidth, c.wantW) << c.w << "x" << c.h;
    EXPECT_EQ(image.header.biHeight, c.wantH) << c.w << "x" << c.h;
    // The stride is recomputed for the new width.
    EXPECT_EQ(image.rowStride, cBitmap::RowStride(static_cast<std::uint32_t>(c.wantW), 24));
  }
}

TEST(FitInto, WidensPaletteImagesBeforeResizing) {
  cImage image;
  // Every pixel is index 0, whose entry is stored blue 1, green 2, red 3.
  Blank(image, 16, 8, 4);
  image.colors[0] = {1, 2, 3, 0};
  image.FitInto(8, 8);
  EXPECT_EQ(image.header.biBitCount, 24);
  EXPECT_EQ(image.header.biWidth, 8);
  // 16x8 into 8x8 keeps the 2:1 shape, so the result is 8x4 and the 32 pixels read back as red 3,
  // green 2, blue 1.
  EXPECT_EQ(image.header.biHeight, 4);
  EXPECT_EQ(Rgb24TopDown(image), [] {
    Bytes expected;
    for (int i = 0; i < 32; ++i) expected.insert(expected.end(), {3, 2, 1});
    return expected;
  }());
}

TEST(FitInto, AFailedResizeSaysSo) {
  cImage image;
  Blank(image, 100, 50, 24);
  try {
    image.FitInto(-40, -40);
    FAIL() << "resized to a negative size";
  } catch (const std::runtime_error& e) {
    // A failed resize gives this fixed text.
    EXPECT_STREQ(e.what(), "ResizeDIB failed.");
  }
}

TEST(Resize, NearestNeighbourPicksSourceRowsAndColumns) {
  cImage image;
  Blank(image, 4, 1, 24);
  for (std::uint8_t i = 0; i < 12; ++i) image.pixels[i] = i;
  cDither dither;
  // 4 pixels to 2 takes source columns 0 and 2, which are bytes 0 to 2 and 6 to 8. The new 6-byte
  // row pads to an 8-byte stride.
  EXPECT_EQ(dither.Resize(image, 2, 1), 0u);
  EXPECT_EQ(Bytes(image.pixels, image.pixels + 6), (Bytes{0, 1, 2, 6, 7, 8}));
  EXPECT_EQ(image.rowStride, 8u);

  // 2 pixels at 24 bits give an 8-byte stride, so each row's first byte is at y * 8. After
  // resizing to 1 pixel wide the stride is 4.
  Blank(image, 2, 3, 24);
  for (std::uint8_t y = 0; y < 3; ++y) image.pixels[y * 8] = y;  // first blue byte per row
  EXPECT_EQ(dither.Resize(image, 1, 6), 0u);
  Bytes firstBytes;
  for (int y = 0; y < 6; ++y) firstBytes.push_back(image.pixels[y * 4]);
  // 3 rows to 6 repeats each source row twice, bottom row first.
  EXPECT_EQ(firstBytes, (Bytes{0, 0, 1, 1, 2, 2}));
}

// An empty source or a negative target size is refused with ERR_BAD_FORMAT, and the width is left
// as it was.
TEST(Resize, RefusesEmptySourcesAndNegativeSizesWithoutReadingPixels) {
  struct Case {
    std::int32_t w, h, toW, toH;
  } cases[] = {{0, 4, 2, 2}, {4, 0, 2, 2}, {0, 0, 3, 3}, {4, 4, -2, 2}, {4, 4, 2, -2}};
  for (const Case& c : cases) {
    cImage image;
    Blank(image, c.w, c.h, 24);
    cDither dither;
    EXPECT_EQ(dither.Resize(image, c.toW, c.toH), ERR_BAD_FORMAT)
        << c.w << "x" << c.h << " to " << c.toW << "x" << c.toH;
    EXPECT_EQ(image.header.biWidth, c.w);
  }
}

TEST(Resize, RefusesPaletteImagesAndKeepsAnUnchangedSize) {
  cImage image;
  cDither dither;
  Blank(image, 4, 4, 8);
  // The error is returned and is also kept for GetError.
  EXPECT_EQ(dither.Resize(image, 2, 2), ERR_BAD_FORMAT);
  EXPECT_EQ(dither.GetError(), ERR_BAD_FORMAT);
  Blank(image, 4, 4, 24);
  std::uint8_t* before = image.pixels;
  // Resizing to the same size succeeds and keeps the same pixel buffer.
  EXPECT_EQ(dither.Resize(image, 4, 4), 0u);
  EXPECT_EQ(image.pixels, before);
}

}  // namespace
