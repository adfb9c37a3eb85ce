#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "foundation/file.h"
#include "pak/pak_directory.h"
#include "pak/pak_format.h"
#include "pak/pak_string.h"

// Compression schemes of a chunk (1 is stored as is, like 0) and scrambling schemes.
enum : std::uint8_t {
  PAK_COMPRESSION_NONE = 0,
  PAK_COMPRESSION_PLAIN = 1,
  PAK_COMPRESSION_ZLIB = 2,
  PAK_SCRAMBLING_NONE = 0,
  PAK_SCRAMBLING_KEY = 1,
};

// Read access, and read-write access as writers pass it.
constexpr std::uint32_t PAK_READ = GENERIC_READ;
constexpr std::uint32_t PAK_READ_WRITE = GENERIC_READ | GENERIC_WRITE;

// A chunked container file: chunks named by a tag and a 32-bit index, found from the trailer at
// the end of the file, so a pak may also sit behind other data (a program file). Every failure
// throws std::runtime_error with a text.
class cPakFile {
 public:
  // With openExisting false, first creates a new empty pak at `path` with the given schemes.
  cPakFile(const std::string& path, bool openExisting, std::uint8_t scrambling = 0,
           std::uint8_t compression = PAK_COMPRESSION_ZLIB, std::uint32_t access = PAK_READ);
  // Closes without reporting: a failed compaction leaves the file as it was.
  virtual ~cPakFile();
  // Compacts the file when entries were deleted (writable paks only) and closes it; throws when
  // that failed (the file then holds what it held before the compaction).
  void Close();
  cPakFile(const cPakFile&) = delete;
  cPakFile& operator=(const cPakFile&) = delete;

  // Slot of the live entry, or -1.
  int Find(std::uint32_t tag, std::int32_t index) const;
  // The chunk's unpacked bytes; "Pak not found." when it is missing. A chunk claiming more than
  // kMaxChunkInMemory unpacked bytes is refused (a small damaged or hostile pak must not make
  // the reader allocate gigabytes); CopyChunkToFile takes chunks of any size.
  static constexpr std::uint32_t kMaxChunkInMemory = 256u << 20;
  std::vector<std::uint8_t> Get(std::uint32_t tag, std::int32_t index);
  // At most the first `most` unpacked bytes, read without unpacking the rest.
  std::vector<std::uint8_t> GetFirst(std::uint32_t tag, std::int32_t index, std::uint32_t most);
  // Stores a chunk and returns its index. Size 0: `data` is a zero-terminated string, stored
  // with its terminator. PAK_NEW_INDEX allocates the next index of the tag (refused when the
  // largest index is taken). A chunk that would take the pak past 4 GiB (its offsets are 32-bit)
  // is refused before anything is written; a Put that fails leaves the pak as it was.
  std::int32_t Put(std::uint32_t tag, std::int32_t index, std::uint32_t size, const void* data);
  // Stores bytes as a chunk; empty bytes are refused (a size of 0 would mean a string).
  std::int32_t PutBytes(std::uint32_t tag, std::int32_t index,
                        const std::vector<std::uint8_t>& bytes);
  // Marks the live entry deleted; the file changes at the next write or at close.
  void Delete(std::uint32_t tag, std::int32_t index);
  // Unpacked size, 0 when absent.
  std::uint32_t GetSize(std::uint32_t tag, std::int32_t index) const;
  // Absolute file offset of the stored bytes, 0 when absent (for chunks stored plain).
  std::uint32_t GetOffset(std::uint32_t tag, std::int32_t index) const;
  std::uint32_t Count(std::uint32_t tag) const;
  std::int32_t NextIndex(std::uint32_t tag) const;
  // The first live index of the tag after (tag, index) in directory order, or -1; from the
  // first slot when (tag, index) is absent. Typed records enumerate a tag with it.
  std::int32_t NextIndexAfter(std::uint32_t tag, std::int32_t index) const;
  // Releases a buffer returned by Get.
  void FreeChunk(std::uint32_t tag, std::int32_t index, std::vector<std::uint8_t>& buffer);
  // Writes the unpacked bytes at the current position of `file`, a piece at a time.
  void CopyChunkToFile(std::uint32_t tag, std::int32_t index, cFile& file);

  // A fixed-size record: the whole chunk read into T (a shorter chunk leaves the rest zero,
  // a longer one is cut), or written whole.
  template <typename T>
  T GetRecord(std::uint32_t tag, std::int32_t index) {
    T record{};
    auto bytes = GetFirst(tag, index, sizeof(T));
    if (!bytes.empty()) std::memcpy(&record, bytes.data(), std::min(bytes.size(), sizeof(T)));
    return record;
  }
  template <typename T>
  std::int32_t PutRecord(std::uint32_t tag, std::int32_t index, const T& record) {
    return Put(tag, index, sizeof(T), &record);
  }

  // Loads the reference's text ("PSTR" chunk); a negative index gives no text.
  void GetString(PakStringRef& ref);
  // Caches `text` and stores it as a "PSTR" chunk (at the reference's index, or a new one);
  // a null text sets the index to PAK_NEW_INDEX and writes nothing. Returns the index.
  std::int32_t SaveString(PakStringRef& ref, const char* text);
  std::int32_t SaveString(PakStringRef& ref, const std::string& text);
  // Caches `text` without writing; a null text sets the index to PAK_NEW_INDEX.
  static void SetString(PakStringRef& ref, const char* text);
  // A record's text field: loaded from its stored reference, or saved (when the reference
  // holds a text) with its index written back into the stored reference.
  void LoadText(const PakTextRef& stored, PakStringRef& ref);
  void SaveText(PakStringRef& ref, PakTextRef& stored);
  // A text "<registry,KEY,VALUE>" (any case) reads VALUE of KEY under the local-machine root
  // into `out` (at most size - 1 characters), keeping `fallback` when it cannot be read; any
  // other text is copied. False when the reference is malformed or the key cannot be opened.
  static bool ResolveRegistryString(const std::string& text, const std::string& fallback,
                                    std::string& out, std::size_t size);

  // Inside a batch, Put defers the directory and trailer writes to the end of the outermost
  // batch; the file then holds exactly what the same calls would have written one by one.
  void BeginBatch();
  void EndBatch();

  const std::string& Path() const { return path_; }
  const PakTrailer& Trailer() const { return trailer_; }
  const cPakDirectory& Directory() const { return directory_; }
  // Absolute file offset of the data area.
  std::uint32_t PakStart() const { return trailer_.pakStart; }

 private:
  static void Create(const std::string& path, std::uint8_t scrambling, std::uint8_t compression);
  void Open(std::uint32_t access);
  void ReadTrailer();
  void ReadDirectory();
  [[noreturn]] void ThrowCorrupt() const;
  const PakDirectoryEntry& LiveEntry(std::uint32_t tag, std::int32_t index) const;
  const PakDirectoryEntry& ReadableEntry(std::uint32_t tag, std::int32_t index) const;
  void StreamTo(std::uint32_t tag, std::int32_t index, std::uint32_t most,
                const std::function<void(const std::uint8_t*, std::uint32_t)>& sink);
  void CheckRoomFor(std::uint32_t size) const;
  std::int32_t WriteChunkAt(std::uint32_t tag, std::int32_t index, std::uint32_t size,
                            const void* data);
  void SeekChunk(const PakDirectoryEntry& entry);
  int AddSlot(const PakDirectoryEntry& entry);
  void UpdateLengths();
  void WriteDirectory(cFile& file);
  void Commit();
  void Compact();

  std::string path_;
  cFile file_;
  bool writable_ = false;
  PakTrailer trailer_{};
  cPakDirectory directory_;
  int batch_depth_ = 0;
  bool batch_dirty_ = false;
};

// Keeps a pak in batch mode for one scope.
class cPakBatch {
 public:
  explicit cPakBatch(cPakFile& pak) : pak_(pak) { pak_.BeginBatch(); }
  // Throws what ending the batch throws, unless an exception is already on its way.
  ~cPakBatch() noexcept(false);
  cPakBatch(const cPakBatch&) = delete;
  cPakBatch& operator=(const cPakBatch&) = delete;

 private:
  cPakFile& pak_;
};
