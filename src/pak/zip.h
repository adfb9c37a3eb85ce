#pragma once
#include <cstdint>
#include <functional>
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

// Inflates one zlib stream that arrives in pieces, handing its output on in pieces, so a chunk
// of any unpacked size passes through a small buffer.
class cInflateStream {
 public:
  // Takes each piece of output; false when no more is wanted.
  using Sink = std::function<bool(const std::uint8_t* bytes, std::uint32_t size)>;
  cInflateStream();
  ~cInflateStream();
  cInflateStream(const cInflateStream&) = delete;
  cInflateStream& operator=(const cInflateStream&) = delete;

  // Feeds stored bytes; throws "Compressed data is corrupted." on damage. True once the stream
  // has ended or the sink wanted no more.
  bool Feed(const std::uint8_t* data, std::uint32_t size, const Sink& sink);

 private:
  struct State;
  std::unique_ptr<State> state_;
};
