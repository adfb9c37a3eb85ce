#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "imaging/dib.h"
#include "pak/pak_saver.h"
#include "platform/geometry.h"

// A Windows bitmap file of one colour (24 bits, width a multiple of 4).
inline std::vector<std::uint8_t> Bitmap(int width, int height, std::uint8_t blue) {
  BITMAPINFOHEADER info = MakeInfoHeader(width, height, 24, 0);
  const std::uint32_t pixels = static_cast<std::uint32_t>(width * 3 * height);
  BITMAPFILEHEADER file{};
  file.bfType = kBitmapSignature;
  file.bfOffBits = sizeof(file) + sizeof(info);
  file.bfSize = file.bfOffBits + pixels;
  std::vector<std::uint8_t> bytes(file.bfSize, 0);
  std::memcpy(bytes.data(), &file, sizeof(file));
  std::memcpy(bytes.data() + sizeof(file), &info, sizeof(info));
  for (std::uint32_t i = 0; i < pixels; i += 3) bytes[file.bfOffBits + i] = blue;
  return bytes;
}

// What the program's pak brands: the settings dialog's caption, a blue 400-wide picture, a link
// ("Home" target) at `link` over it and an entry without a target; and a dark blue 400 x 300
// preview picture, which the about box shows.
struct Branding {
  int logoHeight;
  platform::Rect link;
  const char* linkCaption;
};

inline void WriteBrandedPak(const std::string& path, const Branding& b) {
  cPakFile_Saver pak(path, false, 0, PAK_COMPRESSION_ZLIB, PAK_READ_WRITE);
  cPakImage logo(&pak, false, PAK_NEW_INDEX);
  cPakFile::SetString(logo.FileName(), "logo.bmp");
  logo.Record().imageType = 1;
  logo.SetImage(Bitmap(400, b.logoHeight, 0xFF));
  cPakImage preview(&pak, false, PAK_NEW_INDEX);
  cPakFile::SetString(preview.FileName(), "preview.bmp");
  preview.Record().imageType = 1;
  preview.SetImage(Bitmap(400, 300, 0x80));
  cPakFile::SetString(pak.Info().Text(1), "Manager Test");
  cPakFile::SetString(pak.Info().Text(2), "Test Makers");
  pak.Info().Record().previewIndex = preview.Index();
  pak.Info().Save();
  cPakSettingsFXS branding(&pak, false);
  cPakFile::SetString(branding.Caption(), "Daily Stars Settings");
  cPakFile::SetString(branding.LinkTarget(0), "http://127.0.0.1/home");
  cPakFile::SetString(branding.LinkCaption(0), b.linkCaption);
  branding.Record().links[0].rect = {b.link.left, b.link.top, b.link.left + b.link.width,
                                     b.link.top + b.link.height};
  cPakFile::SetString(branding.LinkCaption(1), "No target");
  branding.Record().pictureIndex = logo.Index();
  branding.Save();
}
