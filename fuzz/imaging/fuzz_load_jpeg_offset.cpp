// A JPEG that starts inside a bigger file (a picture stored plain in a pak): the first byte
// picks how many bytes of the input come before the picture, and cImage::Load reads from there.
#include <cstdint>
#include <stdexcept>

#include "imaging/image.h"
#include "memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static MemoryFile memory;
  if (size < 1) return 0;
  const std::uint32_t offset = data[0] % 64 + 1;
  const std::string& path = memory.Fill(data + 1, size - 1);
  cImage image;
  try {
    image.Load(offset, IMAGE_JPEG, path);
    image.FitInto(64, 64);
  } catch (const std::runtime_error&) {
    // Damaged pictures are refused with a message; only a crash is a finding.
  }
  return 0;
}
