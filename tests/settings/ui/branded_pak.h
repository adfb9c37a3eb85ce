#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "imaging/bitmap_bytes.h"
#include "imaging/dib.h"
#include "pak/pak_saver.h"
#include "platform/geometry.h"

// A Windows bitmap file of one blue (24 bits).
inline std::vector<std::uint8_t> Bitmap(int width, int height, std::uint8_t blue) {
  return SolidBmp24(width, height, {blue, 0, 0, 0});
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
