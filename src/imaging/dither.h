#pragma once
#include <cstdint>

#include "foundation/error_holder.h"
#include "imaging/bitmap.h"

// Resamples 24-bit pictures; remembers the code of its last operation.
class cDither : public cError {
 public:
  // Nearest-neighbour resize to width x height; returns 0 or an error code.
  std::uint32_t Resize(cBitmap& bitmap, std::int32_t width, std::int32_t height);
};
