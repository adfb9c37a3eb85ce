// Drawing a bitmap: conversion of its bottom-up rows to the ARGB32 picture a surface takes.
#include "imaging/bitmap.h"

platform::Argb32Image cBitmap::ToArgb32() const {
  platform::Argb32Image image;
  if (pixels == nullptr || !IsReadableDepth(header.biBitCount) || header.biWidth <= 0 ||
      header.biHeight <= 0)
    return image;
  image.width = header.biWidth;
  image.height = header.biHeight;
  image.stride = platform::Argb32Stride(image.width);
  std::size_t wordsPerRow = static_cast<std::size_t>(image.stride) / 4;
  image.words.resize(wordsPerRow * static_cast<std::size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    // Memory holds the bottom row first; the image wants the top row first.
    const std::uint8_t* source =
        pixels + std::size_t{rowStride} * static_cast<std::size_t>(image.height - 1 - y);
    std::uint32_t* target = image.words.data() + wordsPerRow * static_cast<std::size_t>(y);
    for (int x = 0; x < image.width; ++x) {
      RGBQUAD color = PixelColor(source, static_cast<std::uint32_t>(x));
      // Opaque, so premultiplying changes nothing.
      target[x] = 0xFF000000u | std::uint32_t{color.rgbRed} << 16 |
                  std::uint32_t{color.rgbGreen} << 8 | color.rgbBlue;
    }
  }
  return image;
}

bool cBitmap::Draw(platform::PaintSurface& surface, int x, int y) const {
  if (pixels == nullptr) return false;
  return surface.DrawImage(x, y, ToArgb32());
}
