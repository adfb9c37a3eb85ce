#pragma once
// Encodes made-up pictures with libjpeg, for the benchmark and the fuzz seeds.
#include <cstdio>
#include <cstdlib>
#include <vector>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

struct JpegOptions {
  int quality = 90;
  bool grey = false;
  bool progressive = false;
  unsigned restartRows = 0;
  bool fullChroma = false;  // colour kept at full resolution (no subsampling)
};

// Encodes the picture that `pixel`(x, y, samples) paints, row by row from the top, one sample
// (grey) or three (red, green, blue) per pixel.
template <typename Pixel>
std::vector<unsigned char> EncodeJpeg(int width, int height, const JpegOptions& options,
                                      Pixel pixel) {
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_compress_struct cinfo;
  jpeg_error_mgr error;
  cinfo.err = jpeg_std_error(&error);
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = options.grey ? 1 : 3;
  cinfo.in_color_space = options.grey ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, options.quality, TRUE);
  if (options.progressive) jpeg_simple_progression(&cinfo);
  if (options.fullChroma) {
    for (int i = 0; i < cinfo.num_components; ++i) {
      cinfo.comp_info[i].h_samp_factor = cinfo.comp_info[i].v_samp_factor = 1;
    }
  }
  cinfo.restart_in_rows = static_cast<int>(options.restartRows);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      pixel(x, y, &row[static_cast<std::size_t>(x * cinfo.input_components)]);
    }
    JSAMPROW pointer = row.data();
    jpeg_write_scanlines(&cinfo, &pointer, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::vector<unsigned char> out(buffer, buffer + size);
  std::free(buffer);
  return out;
}

// A photo-like picture: smooth gradients with some fine grain, so the coder has real work.
inline std::vector<unsigned char> EncodeTestJpeg(int width, int height,
                                                 const JpegOptions& options) {
  unsigned noise = 12345;
  return EncodeJpeg(width, height, options, [&](int x, int y, JSAMPLE* p) {
    noise = noise * 1103515245 + 12345;
    int grain = static_cast<int>((noise >> 16) % 24);
    p[0] = static_cast<JSAMPLE>((x * 255 / width + grain) & 0xFF);
    if (options.grey) return;
    p[1] = static_cast<JSAMPLE>((y * 255 / height + grain) & 0xFF);
    p[2] = static_cast<JSAMPLE>(((x ^ y) + grain) & 0xFF);
  });
}
