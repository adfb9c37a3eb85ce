#pragma once
#include <cstdint>
#include <functional>

#include "foundation/file.h"

// Writes a chunk at the file's current position: compressed when the scheme asks for it and it
// pays (else `compression` is lowered to 0), then scrambled with `key` when `scrambling` is 1.
// Returns the number of bytes written. The caller's bytes are never changed.
std::uint32_t WriteChunk(cFile& file, const void* data, std::uint32_t size, const std::uint8_t* key,
                         std::uint8_t scrambling, std::uint8_t& compression);

// Throws the scheme's message unless both schemes are known.
void CheckChunkSchemes(std::uint8_t scrambling, std::uint8_t compression);

// Passes the first `limit` unpacked bytes of the chunk at the file's current position to `sink`
// in pieces, so a chunk of any size needs only a small buffer. A zlib stream that ends early is
// followed by zeros (as ReadChunk leaves them); one longer than `unpackedSize` throws when all
// of it was asked for.
void StreamChunk(cFile& file, std::uint32_t storedSize, std::uint32_t unpackedSize,
                 std::uint32_t limit, const std::uint8_t* key, std::uint8_t scrambling,
                 std::uint8_t compression,
                 const std::function<void(const std::uint8_t*, std::uint32_t)>& sink);

// Reads a chunk from the file's current position into `target` (unpackedSize bytes, zeroed).
void ReadChunk(cFile& file, void* target, std::uint32_t storedSize, std::uint32_t unpackedSize,
               const std::uint8_t* key, std::uint8_t scrambling, std::uint8_t compression);
