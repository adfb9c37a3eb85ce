#pragma once
// Hand-made Windows bitmap files, for the cases no tool writes.
#include <cstring>
#include <vector>

#include "imaging/dib.h"
#include "picture_files.h"

inline Bytes MakeBmp(const BITMAPINFOHEADER& info, const std::vector<RGBQUAD>& table,
                     const Bytes& data) {
  BITMAPFILEHEADER file{};
  file.bfType = kBitmapSignature;
  Bytes out(sizeof file + sizeof info + table.size() * sizeof(RGBQUAD));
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
