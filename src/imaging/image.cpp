// cImage: a picture loaded by its file type, fitted and centred.
#include "imaging/image.h"

#include <strings.h>

#include <stdexcept>

#include "foundation/errors.h"
#include "imaging/dither.h"

// Compares the text from the last dot to the end of the path. So "photo.JPEG" is a JPEG,
// "archive.jpg.bak" is unknown, and a path with no dot is unknown.
int GetImageType(const std::string& path) {
  std::size_t dot = path.rfind('.');
  if (dot == std::string::npos) return IMAGE_UNKNOWN;
  const char* extension = path.c_str() + dot;
  if (strcasecmp(extension, ".jpg") == 0 || strcasecmp(extension, ".jpeg") == 0) return IMAGE_JPEG;
  if (strcasecmp(extension, ".bmp") == 0) return IMAGE_BITMAP;
  return IMAGE_UNKNOWN;
}

// An explicit type takes precedence over the extension. A bitmap load throws its own errors, while
// the JPEG loader returns a code; that code is turned into text with the path appended.
void cImage::Load(std::uint32_t offset, int type, const std::string& path) {
  if (type == IMAGE_UNKNOWN) type = GetImageType(path);
  switch (type) {
    case IMAGE_UNKNOWN:
      throw std::runtime_error("Unknown image type.");
    case IMAGE_BITMAP:
      LoadFromFile(path, offset);
      return;
    case IMAGE_JPEG:
      if (std::uint32_t code = LoadJPEG(path, offset); code != 0)
        throw std::runtime_error(ErrorText(code) + " " + path);
      return;
    default:
      throw std::runtime_error("Unsupported image type.");
  }
}

void cImage::FitInto(std::int32_t width, std::int32_t height) {
  std::int32_t w = header.biWidth, h = header.biHeight;
  // An empty picture has nothing to shrink, and its zero sizes would divide below.
  if (w <= 0 || h <= 0 || (width >= w && height >= h)) return;
  std::int32_t newWidth, newHeight;
  // Compares the shrink ratio each side needs, and the side with the larger ratio meets the box
  // exactly. Example: 1000x500 into 400x400 gives ratios 1.25 for height and 2.5 for width, so the
  // width becomes 400 and the height 400*500/1000 = 200.
  if (static_cast<double>(h) / height >= static_cast<double>(w) / width) {
    newHeight = height;
    newWidth = static_cast<std::int32_t>(std::int64_t{height} * w / h);
  } else {
    newWidth = width;
    newHeight = static_cast<std::int32_t>(std::int64_t{width} * h / w);
  }
  // The resizer takes only 24-bit pixels, so lower depths are widened first.
  if (header.biBitCount < 24) Increase24Bit();
  cDither dither;
  if (dither.Resize(*this, newWidth, newHeight) != 0) throw std::runtime_error("ResizeDIB failed.");
}

std::function<void(std::uint32_t, std::uint8_t, const std::string&)> ImageLoaderFor(cImage& target) {
  // The lambda holds a reference, so target must outlive the returned loader. The byte type is
  // widened to int for Load.
  return [&target](std::uint32_t offset, std::uint8_t type, const std::string& path) {
    target.Load(offset, type, path);
  };
}
