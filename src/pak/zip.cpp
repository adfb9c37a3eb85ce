#include "pak/zip.h"

#include <zlib.h>

#include <cstring>
#include <new>
#include <stdexcept>

std::unique_ptr<std::uint8_t[]> cZip::Compress(const void* data, std::uint32_t size,
                                               std::uint32_t* compressedSize) {
  *compressedSize = 0;
  uLongf capacity = size + size / 1000 + 12;
  std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[capacity]);
  if (!buffer) return nullptr;
  if (compress(buffer.get(), &capacity, static_cast<const Bytef*>(data), size) != Z_OK)
    return nullptr;
  *compressedSize = static_cast<std::uint32_t>(capacity);
  return buffer;
}

std::unique_ptr<std::uint8_t[]> cZip::DecompressToNew(const void* data, std::uint32_t storedSize,
                                                      std::uint32_t unpackedSize) {
  std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[unpackedSize]());
  if (!buffer) return nullptr;
  try {
    Decompress(data, storedSize, unpackedSize, buffer.get());
  } catch (const std::exception&) {
    return nullptr;
  }
  return buffer;
}

void cZip::Decompress(const void* data, std::uint32_t storedSize, std::uint32_t unpackedSize,
                      void* target) {
  uLongf length = unpackedSize;
  switch (uncompress(static_cast<Bytef*>(target), &length, static_cast<const Bytef*>(data),
                     storedSize)) {
    case Z_OK:
      return;
    case Z_BUF_ERROR:
      throw std::runtime_error("Buffer size too small for decompression.");
    case Z_MEM_ERROR:
      throw std::runtime_error("Memory allocation error during decompression.");
    case Z_DATA_ERROR:
      throw std::runtime_error("Compressed data is corrupted.");
    default:
      throw std::runtime_error("Unknown error encountered during decompression.");
  }
}
