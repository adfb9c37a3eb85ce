// Reading and writing one chunk of a pak, compressed and scrambled as its scheme says.
#include "pak/chunk_io.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

#include "pak/pak_file.h"
#include "pak/scramble.h"
#include "pak/zip.h"

namespace {

// A scheme value above the highest known one is refused before any bytes are read or written.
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

// Compression is tried first and kept only when its output is strictly smaller. Otherwise
// compression is lowered to none, so the caller records how the bytes were actually stored.
// Scrambling then works on a copy, which leaves both the caller's data and the compressed buffer
// unchanged.
std::uint32_t WriteChunk(cFile& file, const void* data, std::uint32_t size, const std::uint8_t* key,
                         std::uint8_t scrambling, std::uint8_t& compression) {
  CheckCompression(compression);
  CheckScrambling(scrambling);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  std::unique_ptr<std::uint8_t[]> packed;
  if (compression == PAK_COMPRESSION_ZLIB) {
    std::uint32_t packed_size = 0;
    packed = cZip().Compress(data, size, &packed_size);
    // Example: 100 bytes that compress to 100 bytes, or fail to compress, are written raw and
    // compression becomes 0.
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

// An uncompressed chunk is read straight into target, reading unpackedSize bytes, so storedSize is
// not used for it. A compressed chunk is read into a temporary buffer of storedSize bytes,
// unscrambled there, then inflated into target.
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

void StreamChunk(cFile& file, std::uint32_t storedSize, std::uint32_t unpackedSize,
                 std::uint32_t limit, const std::uint8_t* key, std::uint8_t scrambling,
                 std::uint8_t compression,
                 const std::function<void(const std::uint8_t*, std::uint32_t)>& sink) {
  CheckChunkSchemes(scrambling, compression);
  limit = std::min(limit, unpackedSize);
  const bool zlib = compression == PAK_COMPRESSION_ZLIB;
  std::uint32_t given = 0;
  bool longer = false;
  // give passes on only the bytes still wanted up to limit, and notes whether the output has run
  // past unpackedSize. It returns false once limit is reached, so reading can stop early. Example:
  // with limit 10 and given 8, a piece of 5 passes 2 bytes and returns false.
  auto give = [&](const std::uint8_t* bytes, std::uint32_t size) {
    longer = longer || size > unpackedSize - given;
    std::uint32_t part = std::min(size, limit - given);
    if (part > 0) sink(bytes, part);
    given += part;
    return given < limit;
  };
  std::unique_ptr<cInflateStream> inflater;
  if (zlib) inflater = std::make_unique<cInflateStream>();
  // A multiple of 8 keeps the pieces aligned with the scrambling key.
  std::vector<std::uint8_t> piece(std::min<std::uint32_t>(zlib ? storedSize : limit, 65536));
  bool ended = false;
  // An uncompressed chunk reads only limit bytes. A compressed one reads its stored stream until
  // Feed reports the end or the input runs out.
  for (std::uint32_t left = zlib ? storedSize : limit; left > 0 && !ended;) {
    auto size = std::min<std::uint32_t>(left, static_cast<std::uint32_t>(piece.size()));
    file.Read(piece.data(), size);
    if (scrambling == PAK_SCRAMBLING_KEY) Unscramble(key, piece.data(), size);
    left -= size;
    ended = zlib ? inflater->Feed(piece.data(), size, give) : !give(piece.data(), size);
  }
  // A compressed stream that runs out of input before its end, with fewer than limit bytes given,
  // is damaged.
  if (zlib && !ended && given < limit) throw std::runtime_error("Compressed data is corrupted.");
  // Excess output matters only when the whole chunk was asked for; a prefix read ignores it.
  if (longer && limit == unpackedSize)
    throw std::runtime_error("Buffer size too small for decompression.");
  // Any shortfall, such as a stream that ended early, is padded with zeros up to limit, 256 bytes
  // at a time.
  const std::uint8_t zeros[256] = {};
  while (given < limit) give(zeros, std::min<std::uint32_t>(limit - given, sizeof zeros));
}
