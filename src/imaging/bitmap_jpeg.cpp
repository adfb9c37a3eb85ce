// Loading JPEG pictures into a bitmap with libjpeg.
#include <csetjmp>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include "foundation/errors.h"
#include "imaging/bitmap.h"

namespace {

struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

[[noreturn]] void JumpBack(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

// Warnings about damaged data are not shown; libjpeg then fills in what it can.
void Silence(j_common_ptr) {}

// Reads the picture into the bitmap, rows bottom-up. Nothing with a destructor lives in this
// frame, since a fatal libjpeg error leaves it through longjmp.
std::uint32_t Decode(jpeg_decompress_struct& cinfo, cBitmap& bitmap) {
  jpeg_read_header(&cinfo, TRUE);
  // libjpeg writes blue, green, red itself, from colour and greyscale alike.
  cinfo.out_color_space = JCS_EXT_BGR;
  auto width = static_cast<std::int32_t>(cinfo.image_width);
  auto height = static_cast<std::int32_t>(cinfo.image_height);
  // Checked before decompression starts, so that a hostile header never makes libjpeg
  // allocate for it either.
  std::optional<std::uint32_t> bytes = cBitmap::PixelBytes(width, height, 24);
  if (!bytes) return ERR_BAD_FORMAT;
  jpeg_start_decompress(&cinfo);
  std::uint8_t* block = cBitmap::NewBlock(bytes);
  if (block == nullptr) return ERR_NO_MEMORY;
  bitmap.ReplacePixels(block);
  bitmap.header = MakeInfoHeader(width, height, 24, BI_RGB);
  bitmap.rowStride = cBitmap::RowStride(cinfo.output_width, 24);
  while (cinfo.output_scanline < cinfo.output_height) {
    // The first scanline is the top of the picture, which is the last row in memory.
    JSAMPROW row = bitmap.pixels + std::size_t{bitmap.rowStride} *
                                       (cinfo.output_height - 1 - cinfo.output_scanline);
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  return 0;
}

std::uint32_t DecodeFile(std::FILE* file, cBitmap& bitmap) {
  jpeg_decompress_struct cinfo;
  JpegError error;
  cinfo.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JumpBack;
  error.manager.output_message = Silence;
  if (setjmp(error.jump) != 0) {
    jpeg_destroy_decompress(&cinfo);
    return ERR_BAD_FORMAT;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_stdio_src(&cinfo, file);
  std::uint32_t code = Decode(cinfo, bitmap);
  jpeg_destroy_decompress(&cinfo);
  return code;
}

}  // namespace

std::uint32_t cBitmap::LoadJPEG(const std::string& path, std::uint32_t offset) {
  Clear();
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return ERR_OPEN;
  std::uint32_t code = fseeko(file, offset, SEEK_SET) == 0 ? DecodeFile(file, *this) : ERR_SEEK;
  std::fclose(file);
  if (code != 0) Clear();
  return code;
}
