#pragma once
// Hand-made Windows bitmap files, for the cases no tool writes.
#include <cstdint>
#include <cstring>
#include <vector>

#include "imaging/bitmap.h"
#include "imaging/dib.h"

inline std::vector<std::uint8_t> MakeBmp(const BITMAPINFOHEADER& info,
                                         const std::vector<RGBQUAD>& table,
                                         const std::vector<std::uint8_t>& data) {
  BITMAPFILEHEADER file{};
  file.bfType = kBitmapSignature;
  std::vector<std::uint8_t> out(sizeof file + sizeof info + table.size() * sizeof(RGBQUAD));
  std::memcpy(out.data(), &file, sizeof file);
  std::memcpy(out.data() + sizeof file, &info, sizeof info);
  if (!table.empty())
    std::memcpy(out.data() + sizeof file + sizeof info, table.data(),
                table.size() * sizeof(RGBQUAD));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// A grey ramp: entry i is (i, i, i).
inline std::vector<RGBQUAD> GreyTable(std::size_t count) {
  std::vector<RGBQUAD> table(count);
  for (std::size_t i = 0; i < count; ++i) {
    auto v = static_cast<std::uint8_t>(i);
    table[i] = {v, v, v, 0};
  }
  return table;
}

// A 24-bit file of one colour, rows padded to 4 bytes, whose file header gives its real size
// and pixel offset: what a picture tool writes.
inline std::vector<std::uint8_t> SolidBmp24(int width, int height, RGBQUAD colour) {
  const BITMAPINFOHEADER info = MakeInfoHeader(width, height, 24, 0);
  const std::uint32_t stride = cBitmap::RowStride(width, 24);
  BITMAPFILEHEADER file{};
  file.bfType = kBitmapSignature;
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + stride * static_cast<std::uint32_t>(height);
  std::vector<std::uint8_t> out(file.bfSize, 0);
  std::memcpy(out.data(), &file, sizeof file);
  std::memcpy(out.data() + sizeof file, &info, sizeof info);
  for (std::uint32_t row = 0; row < static_cast<std::uint32_t>(height); ++row) {
    for (std::uint32_t x = 0; x < static_cast<std::uint32_t>(width); ++x) {
      std::uint8_t* pixel = out.data() + file.bfOffBits + row * stride + x * 3;
      pixel[0] = colour.rgbBlue;
      pixel[1] = colour.rgbGreen;
      pixel[2] = colour.rgbRed;
    }
  }
  return out;
}
