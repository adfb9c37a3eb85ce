#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "imaging/bitmap.h"

enum ImageType : int { IMAGE_UNKNOWN = 0, IMAGE_BITMAP = 1, IMAGE_JPEG = 2 };

// The image type named by the path's extension (from its last "."), ignoring case.
int GetImageType(const std::string& path);

// A bitmap filled from a Windows bitmap or a JPEG file, and shrunk to fit a box.
class cImage : public cBitmap {
 public:
  // Reads the picture that starts `offset` bytes into the file; type 0 takes it from the
  // extension. Throws std::runtime_error with the failure's text.
  void Load(std::uint32_t offset, int type, const std::string& path);
  // Shrinks the picture, keeping its aspect ratio, until it fits width x height; never enlarges.
  void FitInto(std::int32_t width, std::int32_t height);
};

// A loader that fills `target` from (offset, type, path), in the shape the pak records take to
// load a picture that sits inside a pak file.
std::function<void(std::uint32_t, std::uint8_t, const std::string&)> ImageLoaderFor(cImage& target);
