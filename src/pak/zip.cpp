// cZip: zlib compression of whole chunks.
#include "pak/zip.h"

#include <zlib.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>

namespace {

// zlib's one-call compression sets up and frees about 256 KB of state per call, which dominates
// for the many small chunks of a data pak. A kept stream, reset before each use, writes the very
// same bytes.
class cDeflater {
 public:
  // If initialisation fails, ready_ stays false and every Run returns false, so Compress returns
  // null.
  cDeflater() { ready_ = deflateInit(&stream_, Z_DEFAULT_COMPRESSION) == Z_OK; }
  ~cDeflater() {
    if (ready_) deflateEnd(&stream_);
  }
  cDeflater(const cDeflater&) = delete;
  cDeflater& operator=(const cDeflater&) = delete;

  // True when the whole stream fitted into `capacity` bytes; `size` is then its length.
  bool Run(const void* data, std::uint32_t size, std::uint8_t* out, std::uint32_t capacity,
           std::uint32_t* written) {
    // Resetting keeps the allocated state but starts a fresh stream, so no output of an earlier
    // chunk leaks into this one.
    if (!ready_ || deflateReset(&stream_) != Z_OK) return false;
    stream_.next_in = static_cast<Bytef*>(const_cast<void*>(data));
    stream_.avail_in = size;
    stream_.next_out = out;
    stream_.avail_out = capacity;
    // Everything must fit in one Z_FINISH call; any result other than Z_STREAM_END, including
    // running out of room in the output buffer, counts as failure.
    if (deflate(&stream_, Z_FINISH) != Z_STREAM_END) return false;
    *written = static_cast<std::uint32_t>(stream_.total_out);
    return true;
  }

 private:
  z_stream stream_{};
  bool ready_ = false;
};

}  // namespace

struct cInflateStream::State {
  z_stream stream{};
  bool ready = false;
};

// If inflateInit fails the constructor throws, so a cInflateStream object always holds a usable
// stream.
cInflateStream::cInflateStream() : state_(std::make_unique<State>()) {
  state_->ready = inflateInit(&state_->stream) == Z_OK;
  if (!state_->ready) throw std::runtime_error("Memory allocation error during decompression.");
}

cInflateStream::~cInflateStream() {
  inflateEnd(&state_->stream);
}

// The stream state carries over between calls, so a chunk's stored bytes can be fed in any split.
bool cInflateStream::Feed(const std::uint8_t* data, std::uint32_t size, const Sink& sink) {
  z_stream& stream = state_->stream;
  stream.next_in = const_cast<Bytef*>(data);
  stream.avail_in = size;
  // Output is drained in 16 KiB pieces, however large the unpacked chunk is.
  std::uint8_t out[16384];
  for (;;) {
    stream.next_out = out;
    stream.avail_out = sizeof out;
    int result = inflate(&stream, Z_NO_FLUSH);
    // Z_BUF_ERROR only means no progress was possible in this round, so it is not treated as
    // damage.
    if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
      throw std::runtime_error("Compressed data is corrupted.");
    auto produced = static_cast<std::uint32_t>(sizeof out - stream.avail_out);
    // A sink that wants no more ends the feed as finished, even before the stream has ended.
    if (produced > 0 && !sink(out, produced)) return true;
    if (result == Z_STREAM_END) return true;
    // When all input is used and the output buffer still has room, inflate is waiting for more
    // input.
    if (stream.avail_in == 0 && stream.avail_out != 0) return false;
    // This covers no progress at all, so the loop cannot spin without consuming or producing
    // bytes.
    if (result == Z_BUF_ERROR && produced == 0) return false;
  }
}

std::unique_ptr<std::uint8_t[]> cZip::Compress(const void* data, std::uint32_t size,
                                               std::uint32_t* compressedSize) {
  // Each thread keeps one deflater, so the kept stream is never shared between threads.
  static thread_local cDeflater deflater;
  *compressedSize = 0;
  // The capacity is computed in 64 bits so a size near UINT32_MAX cannot wrap: for example 100000
  // bytes give 100000 + 100 + 12 = 100112.
  std::uint64_t capacity = std::uint64_t{size} + size / 1000 + 12;
  if (capacity > UINT32_MAX) return nullptr;
  // With nothrow, a failed allocation gives null instead of an exception, matching the
  // null-on-failure contract.
  std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[capacity]);
  if (!buffer) return nullptr;
  std::uint32_t written = 0;
  // A stream that does not fit the capacity also returns null, and compressedSize stays 0.
  if (!deflater.Run(data, size, buffer.get(), static_cast<std::uint32_t>(capacity), &written))
    return nullptr;
  *compressedSize = written;
  return buffer;
}

std::unique_ptr<std::uint8_t[]> cZip::DecompressToNew(const void* data, std::uint32_t storedSize,
                                                      std::uint32_t unpackedSize) {
  // The buffer is zero-initialised, so the bytes a short stream does not reach are zero.
  std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[unpackedSize]());
  if (!buffer) return nullptr;
  try {
    // Decompress's exceptions become a null result here.
    Decompress(data, storedSize, unpackedSize, buffer.get());
  } catch (const std::exception&) {
    return nullptr;
  }
  return buffer;
}

void cZip::Decompress(const void* data, std::uint32_t storedSize, std::uint32_t unpackedSize,
                      void* target) {
  // length passes the room available in target to uncompress.
  uLongf length = unpackedSize;
  switch (uncompress(static_cast<Bytef*>(target), &length, static_cast<const Bytef*>(data),
                     storedSize)) {
    case Z_OK:
      return;
    // uncompress returns Z_BUF_ERROR when the output does not fit into unpackedSize bytes.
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
