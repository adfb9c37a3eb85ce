// Reading and writing one chunk of a pak, compressed and scrambled as its scheme says.
#include "pak/chunk_io.h"

#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

#include "pak/pak_file.h"
#include "pak/scramble.h"
#include "pak/zip.h"

namespace {

void CheckScrambling(std::uint8_t scrambling) {
  if (scrambling > PAK_SCRAMBLING_KEY) throw std::runtime_error("Uknown encryption scheme.");
}

void CheckCompression(std::uint8_t compression) {
  if (compression > PAK_COMPRESSION_ZLIB) throw std::runtime_error("Unknown compression scheme.");
}

}  // namespace

void CheckChunkSchemes(std::uint8_t scrambling, std::uint8_t compression) {
  CheckScrambling(scrambling);
  CheckCompression(compression);
}

std::uint32_t WriteChunk(cFile& file, const void* data, std::uint32_t size, const std::uint8_t* key,
                         std::uint8_t scrambling, std::uint8_t& compression) {
  CheckCompression(compression);
  CheckScrambling(scrambling);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  std::unique_ptr<std::uint8_t[]> packed;
  if (compression == PAK_COMPRESSION_ZLIB) {
    std::uint32_t packed_size = 0;
    packed = cZip().Compress(data, size, &packed_size);
    if (packed && packed_size < size) {
      bytes = packed.get();
      size = packed_size;
    } else {
      packed.reset();
      compression = PAK_COMPRESSION_NONE;
    }
  }
  if (scrambling == PAK_SCRAMBLING_KEY) {
    std::vector<std::uint8_t> copy(bytes, bytes + size);
    Scramble(key, copy.data(), copy.size());
    file.Write(copy.data(), size);
  } else {
    file.Write(bytes, size);
  }
  return size;
}

void ReadChunk(cFile& file, void* target, std::uint32_t storedSize, std::uint32_t unpackedSize,
               const std::uint8_t* key, std::uint8_t scrambling, std::uint8_t compression) {
  CheckChunkSchemes(scrambling, compression);
  std::unique_ptr<std::uint8_t[]> packed;
  auto* bytes = static_cast<std::uint8_t*>(target);
  std::uint32_t size = unpackedSize;
  if (compression == PAK_COMPRESSION_ZLIB) {
    packed.reset(new (std::nothrow) std::uint8_t[storedSize]);
    if (!packed) throw std::runtime_error("Memory allocation failed.");
    bytes = packed.get();
    size = storedSize;
  }
  file.Read(bytes, size);
  if (scrambling == PAK_SCRAMBLING_KEY) Unscramble(key, bytes, size);
  if (compression == PAK_COMPRESSION_ZLIB) cZip().Decompress(bytes, size, unpackedSize, target);
}
