#pragma once
#include <cstdint>
#include <memory>

// zlib's one-call compression (default level) and decompression of whole chunks.
class cZip {
 public:
  virtual ~cZip() = default;
  // A new buffer with the zlib stream, or null (and size 0) on any failure.
  virtual std::unique_ptr<std::uint8_t[]> Compress(const void* data, std::uint32_t size,
                                                   std::uint32_t* compressedSize);
  // A new buffer of `unpackedSize` bytes, or null on any failure.
  virtual std::unique_ptr<std::uint8_t[]> DecompressToNew(const void* data,
                                                          std::uint32_t storedSize,
                                                          std::uint32_t unpackedSize);
  // Fills `target` (unpackedSize bytes; a short stream leaves the rest as it was); throws
  // with zlib's failure as text.
  virtual void Decompress(const void* data, std::uint32_t storedSize, std::uint32_t unpackedSize,
                          void* target);
};
