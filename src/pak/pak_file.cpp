// cPakFile: opening, reading, writing and replacing the chunks of a pak.
#include "pak/pak_file.h"

#include <strings.h>

#include <new>
#include <stdexcept>

#include "foundation/atomic_file.h"
#include "foundation/errors.h"
#include "foundation/file_finder.h"
#include "foundation/registry.h"
#include "pak/chunk_io.h"
#include "pak/scramble.h"

namespace {

// zlib cannot expand a stream by more than about 1032 to 1; a larger claim is damage.
constexpr std::uint64_t kMaxZlibRatio = 1032;
// An allowance on top of the ratio, so a tiny stored chunk may still claim a modest unpacked size.
// Example: 10 stored bytes allow up to 10*1032 + 1024 = 11344 unpacked bytes.
constexpr std::uint64_t kZlibSlack = 1024;

// The directory is never compressed, but it is scrambled with the trailer's key and scheme, as the
// chunks are.
void WriteDirectoryBytes(cFile& file, const cPakDirectory& directory, const PakTrailer& trailer) {
  std::vector<std::uint8_t> bytes = directory.Serialize();
  std::uint8_t compression = PAK_COMPRESSION_NONE;
  WriteChunk(file, bytes.data(), static_cast<std::uint32_t>(bytes.size()), trailer.key,
             trailer.scrambling, compression);
}

// The trailer goes right after the directory. Truncating removes any bytes left beyond it from a
// longer earlier layout.
void WriteTrailerBytes(cFile& file, const PakTrailer& trailer) {
  file.Seek(std::int64_t{trailer.pakStart} + trailer.dataLength + trailer.directoryLength,
            FILE_BEGIN);
  file.Write(&trailer, PAK_TRAILER_SIZE);
  file.Truncate();
}

}  // namespace

// Reads the tag's bytes from the lowest up and stops at a zero byte. Example: a tag whose bytes
// from the lowest are 'P', 'S', 'T', 'R' gives "PSTR".
std::string TagText(std::uint32_t tag) {
  std::string text;
  for (int i = 0; i < 4; ++i) {
    char c = static_cast<char>((tag >> (8 * i)) & 0xFF);
    if (c == '\0') break;
    text += c;
  }
  return text;
}

// An absent text reads as an empty string instead of failing.
const std::string& PakStringRef::str() const {
  static const std::string empty;
  return text ? *text : empty;
}

// A new pak is written first and then opened like an existing one. The closer closes file_ if Open
// throws, and Release keeps it open on success.
cPakFile::cPakFile(const std::string& path, bool openExisting, std::uint8_t scrambling,
                   std::uint8_t compression, std::uint32_t access)
    : path_(path) {
  if (!openExisting) Create(path, scrambling, compression);
  cFileCloser closer(file_);
  Open(access);
  closer.Release();
}

cPakFile::~cPakFile() {
  try {
    Close();
  } catch (...) {
    // Nobody to tell here; callers that must know use Close.
  }
}

// An open batch is ended whatever its depth, which flushes pending changes. A writable pak with
// deleted chunks is then compacted. The closer closes the file in every case.
void cPakFile::Close() {
  cFileCloser closer(file_);
  if (!file_.IsOpen()) return;
  if (batch_depth_ > 0) {
    batch_depth_ = 1;
    EndBatch();
  }
  if (writable_ && directory_.HasDeleted()) Compact();
}

// A new pak holds an empty directory (header only, zero slots) followed by the trailer, with
// pakStart and dataLength 0. Its scrambling key comes from MakeScrambleKey.
void cPakFile::Create(const std::string& path, std::uint8_t scrambling, std::uint8_t compression) {
  PakTrailer trailer{};
  trailer.magic = PAK_TRAILER_MAGIC;
  trailer.scrambling = scrambling;
  trailer.compression = compression;
  trailer.directoryLength = PAK_HEADER_SIZE;
  MakeScrambleKey(trailer.key);
  cFile file;
  file.Create(path, FILE_ATTRIBUTE_NORMAL, FILE_SHARE_READ);
  cFileCloser closer(file);
  WriteDirectoryBytes(file, cPakDirectory(), trailer);
  WriteTrailerBytes(file, trailer);
}

void cPakFile::Open(std::uint32_t access) {
  // A writer lets others only read, while a reader also allows another writer.
  writable_ = (access & GENERIC_WRITE) != 0;
  file_.Open(path_, access, writable_ ? FILE_SHARE_READ : FILE_SHARE_READ | FILE_SHARE_WRITE);
  ReadTrailer();
  ReadDirectory();
}

void cPakFile::ThrowCorrupt() const {
  throw std::runtime_error(ErrorText(ERR_CORRUPT) + " " + path_);
}

// The trailer must describe the file exactly: host part, data, directory and trailer add up to
// the file's size, so every later offset can be checked against it.
void cPakFile::ReadTrailer() {
  std::uint32_t size = file_.GetSize();
  if (size < PAK_TRAILER_SIZE) ThrowCorrupt();
  file_.Seek(size - PAK_TRAILER_SIZE, FILE_BEGIN);
  file_.Read(&trailer_, PAK_TRAILER_SIZE);
  if (trailer_.magic != PAK_TRAILER_MAGIC) ThrowCorrupt();
  // Summed in 64 bits so that large fields cannot wrap around to equal the file size.
  std::uint64_t total = std::uint64_t{trailer_.pakStart} + trailer_.dataLength +
                        trailer_.directoryLength + PAK_TRAILER_SIZE;
  if (total != size || trailer_.directoryLength < PAK_HEADER_SIZE) ThrowCorrupt();
}

void cPakFile::ReadDirectory() {
  std::vector<std::uint8_t> bytes(trailer_.directoryLength);
  file_.Seek(std::int64_t{trailer_.pakStart} + trailer_.dataLength, FILE_BEGIN);
  ReadChunk(file_, bytes.data(), trailer_.directoryLength, trailer_.directoryLength, trailer_.key,
            trailer_.scrambling, PAK_COMPRESSION_NONE);
  if (!directory_.Parse(bytes)) ThrowCorrupt();
  // Every slot, deleted ones included, must lie wholly inside the data area. This keeps later
  // seeks and reads within the pak.
  for (std::uint32_t slot = 0; slot < directory_.Count(); ++slot) {
    const PakDirectoryEntry& entry = directory_.Entry(static_cast<int>(slot));
    if (std::uint64_t{entry.offset} + entry.storedSize > trailer_.dataLength) ThrowCorrupt();
  }
}

int cPakFile::Find(std::uint32_t tag, std::int32_t index) const {
  return directory_.Find(tag, index);
}

const PakDirectoryEntry& cPakFile::LiveEntry(std::uint32_t tag, std::int32_t index) const {
  int slot = directory_.Find(tag, index);
  // A missing or deleted chunk throws; Find and GetSize report a miss without throwing.
  if (slot < 0) throw std::runtime_error("Pak not found.");
  return directory_.Entry(slot);
}

// The live entry, when its schemes are known and its unpacked size is one its stored bytes can
// give.
const PakDirectoryEntry& cPakFile::ReadableEntry(std::uint32_t tag, std::int32_t index) const {
  const PakDirectoryEntry& entry = LiveEntry(tag, index);
  CheckChunkSchemes(entry.scrambling, entry.compression);
  std::uint64_t most = entry.compression == PAK_COMPRESSION_ZLIB
                           ? entry.storedSize * kMaxZlibRatio + kZlibSlack
                           : entry.storedSize;
  // A claimed size beyond what the stored bytes can yield is treated as damage before anything is
  // allocated.
  if (entry.unpackedSize > most) ThrowCorrupt();
  return entry;
}

std::vector<std::uint8_t> cPakFile::Get(std::uint32_t tag, std::int32_t index) {
  const PakDirectoryEntry& entry = ReadableEntry(tag, index);
  // Chunks above kMaxChunkInMemory are refused with their size named; StreamTo reads such a chunk
  // in pieces.
  if (entry.unpackedSize > kMaxChunkInMemory)
    throw std::runtime_error("The chunk " + TagText(tag) + " " + std::to_string(index) + " of " +
                             path_ + " is too large to read into memory (" +
                             std::to_string(entry.unpackedSize) + " bytes).");
  std::vector<std::uint8_t> buffer;
  try {
    // An allocation failure is rethrown as runtime_error, the type the file's other failures use.
    buffer.resize(entry.unpackedSize);
  } catch (const std::bad_alloc&) {
    throw std::runtime_error("Pak memory allocation failed.");
  }
  SeekChunk(entry);
  ReadChunk(file_, buffer.data(), entry.storedSize, entry.unpackedSize, trailer_.key,
            entry.scrambling, entry.compression);
  return buffer;
}

std::vector<std::uint8_t> cPakFile::GetFirst(std::uint32_t tag, std::int32_t index,
                                             std::uint32_t most) {
  std::vector<std::uint8_t> bytes;
  // Keeps at most `most` bytes, padded with zeros as StreamChunk pads them, and never holds the
  // whole chunk at once.
  StreamTo(tag, index, most, [&](const std::uint8_t* piece, std::uint32_t size) {
    bytes.insert(bytes.end(), piece, piece + size);
  });
  return bytes;
}

void cPakFile::StreamTo(std::uint32_t tag, std::int32_t index, std::uint32_t most,
                        const std::function<void(const std::uint8_t*, std::uint32_t)>& sink) {
  const PakDirectoryEntry& entry = ReadableEntry(tag, index);
  SeekChunk(entry);
  StreamChunk(file_, entry.storedSize, entry.unpackedSize, most, trailer_.key, entry.scrambling,
              entry.compression, sink);
}

void cPakFile::SeekChunk(const PakDirectoryEntry& entry) {
  // Chunk offsets are relative to the pak start, so an appended pak reads the same as a
  // stand-alone one.
  file_.Seek(std::int64_t{trailer_.pakStart} + entry.offset, FILE_BEGIN);
}

// The format's offsets are 32-bit: the pak with this chunk, a grown directory and the trailer
// must end below 4 GiB.
void cPakFile::CheckRoomFor(std::uint32_t size) const {
  // Counts the worst case: the data end plus this chunk, the current directory plus one growth
  // step, and the trailer.
  std::uint64_t end = std::uint64_t{trailer_.pakStart} + directory_.DataEnd() + size +
                      directory_.ByteLength() + PAK_ENTRY_SIZE * PAK_DIRECTORY_STEP +
                      PAK_TRAILER_SIZE;
  if (end > UINT32_MAX)
    throw std::runtime_error("A chunk of " + std::to_string(size) + " bytes would take " + path_ +
                             " past 4 GiB, which a pak cannot hold.");
}

std::int32_t cPakFile::Put(std::uint32_t tag, std::int32_t index, std::uint32_t size,
                           const void* data) {
  if (!data) throw std::runtime_error("cPakFile::Put - received NULL data pointer.");
  // Size 0 means data is a zero-terminated string, stored with its terminator.
  if (size == 0) size = static_cast<std::uint32_t>(std::strlen(static_cast<const char*>(data)) + 1);
  CheckChunkSchemes(trailer_.scrambling, trailer_.compression);  // before the directory changes
  CheckRoomFor(size);
  // PAK_NEW_INDEX asks for one more than the largest index the tag has used.
  if (index == PAK_NEW_INDEX) {
    index = NextIndex(tag);
    if (index == INT32_MIN)  // the largest index is taken: the next would wrap
      throw std::runtime_error("No index is left for a new " + TagText(tag) + " chunk in " +
                               path_ + ".");
  }
  // A failed write (a full disk) puts the directory back, so the old chunk stays readable.
  cPakDirectory directory = directory_;
  PakTrailer trailer = trailer_;
  try {
    return WriteChunkAt(tag, index, size, data);
  } catch (...) {
    directory_ = std::move(directory);
    trailer_ = trailer;
    try {
      // Committing the restored directory rewrites the old directory and trailer, so the file
      // again describes the old chunks.
      Commit();
    } catch (...) {
      // The first failure is the one to report.
    }
    throw;
  }
}

std::int32_t cPakFile::WriteChunkAt(std::uint32_t tag, std::int32_t index, std::uint32_t size,
                                    const void* data) {
  int slot = directory_.Find(tag, index);
  // An existing chunk is rewritten in place only when the pak stores uncompressed and the old
  // stored size is at least size. Example: a 20-byte chunk replaced by 12 bytes stays put with
  // stored size 12, but replaced by 30 bytes it moves to the data end. Writing there overwrites
  // the directory, which Commit then writes again after the new data.
  bool in_place = slot >= 0 && directory_.Entry(slot).storedSize >= size &&
                  trailer_.compression == PAK_COMPRESSION_NONE;
  if (!in_place) {
    if (slot >= 0) directory_.MarkDeleted(slot);
    slot = AddSlot({tag, index, 0, 0, 0, 0, 0, 0});
    directory_.Entry(slot).offset = trailer_.dataLength;  // where the directory begins now
  }
  PakDirectoryEntry& entry = directory_.Entry(slot);
  entry.unpackedSize = size;
  entry.compression = trailer_.compression;
  entry.scrambling = trailer_.scrambling;
  SeekChunk(entry);
  // WriteChunk may lower the entry's compression to none, and that change is written straight into
  // the entry.
  std::uint32_t written =
      WriteChunk(file_, data, size, trailer_.key, entry.scrambling, entry.compression);
  // The stored size is known only after writing, since compression decides it.
  directory_.SetStoredSize(slot, written);
  Commit();
  return index;
}

std::int32_t cPakFile::PutBytes(std::uint32_t tag, std::int32_t index,
                                const std::vector<std::uint8_t>& bytes) {
  // An empty vector would reach Put as size 0, which Put reads as a string, so it is refused here.
  if (bytes.empty())
    throw std::runtime_error("An empty " + TagText(tag) + " chunk cannot be stored.");
  return Put(tag, index, static_cast<std::uint32_t>(bytes.size()), bytes.data());
}

int cPakFile::AddSlot(const PakDirectoryEntry& entry) {
  // When the capacity grew, the longer directory is committed at once, before the new slot's data
  // is written.
  if (directory_.Add(entry)) Commit();
  return static_cast<int>(directory_.Count()) - 1;
}

// Ends every change with a directory write and a trailer write; inside a batch only the data
// length moves, as the skipped directory write would have moved it.
void cPakFile::Commit() {
  if (batch_depth_ > 0) {
    UpdateLengths();
    batch_dirty_ = true;
    return;
  }
  WriteDirectory(file_);
  WriteTrailerBytes(file_, trailer_);
}

void cPakFile::UpdateLengths() {
  // The data length follows the farthest chunk end, and the directory length follows the capacity.
  trailer_.dataLength = directory_.DataEnd();
  trailer_.directoryLength = directory_.ByteLength();
}

void cPakFile::WriteDirectory(cFile& file) {
  UpdateLengths();
  // The directory is written straight after the data end, at the pak-relative position the trailer
  // records.
  file.Seek(std::int64_t{trailer_.pakStart} + trailer_.dataLength, FILE_BEGIN);
  WriteDirectoryBytes(file, directory_, trailer_);
}

void cPakFile::Delete(std::uint32_t tag, std::int32_t index) {
  int slot = directory_.Find(tag, index);
  // Only marks the slot; the change reaches the file at the next commit, and the bytes are
  // reclaimed when Close compacts.
  if (slot >= 0) directory_.MarkDeleted(slot);
}

std::uint32_t cPakFile::GetSize(std::uint32_t tag, std::int32_t index) const {
  int slot = directory_.Find(tag, index);
  return slot < 0 ? 0 : directory_.Entry(slot).unpackedSize;
}

std::uint32_t cPakFile::GetOffset(std::uint32_t tag, std::int32_t index) const {
  int slot = directory_.Find(tag, index);
  // The offset is absolute in the file, host part included; a missing chunk gives 0.
  return slot < 0 ? 0 : trailer_.pakStart + directory_.Entry(slot).offset;
}

std::uint32_t cPakFile::Count(std::uint32_t tag) const {
  return directory_.CountLive(tag);
}

std::int32_t cPakFile::NextIndex(std::uint32_t tag) const {
  return directory_.NextIndex(tag);
}

std::int32_t cPakFile::NextIndexAfter(std::uint32_t tag, std::int32_t index) const {
  return directory_.NextIndexAfter(tag, index);
}

void cPakFile::FreeChunk(std::uint32_t, std::int32_t, std::vector<std::uint8_t>& buffer) {
  // Swapping with an empty vector releases the buffer's memory; tag and index are ignored.
  std::vector<std::uint8_t>().swap(buffer);
}

void cPakFile::CopyChunkToFile(std::uint32_t tag, std::int32_t index, cFile& file) {
  // Streams the whole chunk, so a chunk too large for Get can still be copied out.
  StreamTo(tag, index, UINT32_MAX,
           [&](const std::uint8_t* piece, std::uint32_t size) { file.Write(piece, size); });
}

void cPakFile::GetString(PakStringRef& ref) {
  // A negative index means no text, so the cached text is cleared without reading.
  if (ref.index < 0) {
    ref.text.reset();
    return;
  }
  std::vector<std::uint8_t> bytes = Get(TAG_PSTR, ref.index);
  // The text ends at its zero byte, or with the chunk when a damaged chunk has none.
  auto end = std::find(bytes.begin(), bytes.end(), 0);
  ref.text.emplace(bytes.begin(), end);
}

// A null text clears the reference and stores nothing. Otherwise the text is cached and stored
// with its terminator; it replaces the chunk at the same index when there is one, and the index
// used is kept in ref.
std::int32_t cPakFile::SaveString(PakStringRef& ref, const char* text) {
  SetString(ref, text);
  if (!text) return ref.index;
  // A negative index other than PAK_NEW_INDEX also means "no chunk yet".
  std::int32_t index = ref.index < 0 ? PAK_NEW_INDEX : ref.index;
  const std::string& stored = *ref.text;
  ref.index = Put(TAG_PSTR, index, static_cast<std::uint32_t>(stored.size() + 1), stored.c_str());
  return ref.index;
}

std::int32_t cPakFile::SaveString(PakStringRef& ref, const std::string& text) {
  return SaveString(ref, text.c_str());
}

void cPakFile::SetString(PakStringRef& ref, const char* text) {
  if (!text) {
    ref.text.reset();
    ref.index = PAK_NEW_INDEX;
  } else if (text != ref.c_str()) {
    ref.text.emplace(text);
  }
}

void cPakFile::LoadText(const PakTextRef& stored, PakStringRef& ref) {
  ref.index = stored.index;
  GetString(ref);
}

void cPakFile::SaveText(PakStringRef& ref, PakTextRef& stored) {
  // Only a text that was loaded or set is written, but stored takes the reference's state either
  // way.
  if (ref.text) SaveString(ref, ref.c_str());
  stored = ref.Stored();
}

// Plain text comes back cut to size-1 characters. Text of the form <registry,key,value> reads
// value from key under the local-machine root, with fallback as its default. Example:
// "<registry,Software\X,Path>" reads Path from Software\X. A malformed form, or a key that cannot
// be opened, returns false with out set to the cut fallback.
bool cPakFile::ResolveRegistryString(const std::string& text, const std::string& fallback,
                                     std::string& out, std::size_t size) {
  auto limited = [size](const std::string& s) { return s.substr(0, size > 0 ? size - 1 : 0); };
  if (text.size() < 9 || strncasecmp(text.c_str(), "<registry", 9) != 0) {
    out = limited(text);
    return true;
  }
  out = limited(fallback);
  std::size_t first = text.find(',');
  std::size_t second = first == std::string::npos ? first : text.find(',', first + 1);
  std::size_t end = second == std::string::npos ? second : text.find('>', second + 1);
  if (end == std::string::npos) return false;
  cRegistry key;
  if (!key.OpenKey(registry::Root::LocalMachine, text.substr(first + 1, second - first - 1)))
    return false;
  // One byte more than size leaves room for the terminator.
  std::vector<char> buffer(size + 1);
  key.ReadString(text.substr(second + 1, end - second - 1), out.c_str(), buffer.data(), size);
  key.CloseKey();
  out = buffer.data();
  return true;
}

void cPakFile::BeginBatch() {
  ++batch_depth_;
}

void cPakFile::EndBatch() {
  // Batches nest; only the outermost EndBatch commits, and only when something changed inside. A
  // call at depth 0 is ignored.
  if (batch_depth_ == 0 || --batch_depth_ > 0 || !batch_dirty_) return;
  batch_dirty_ = false;
  Commit();
}

// Copies the live chunks, as stored, behind the unchanged host part into a new file that
// replaces the pak once it is on disk, so a crash leaves one whole file.
void cPakFile::Compact() {
  std::vector<PakDirectoryEntry> live = directory_.LiveEntries();
  WriteFileAtomically(path_, [&](cFile& temp) {
    file_.Seek(0, FILE_BEGIN);
    CopyFileBytes(file_, temp, trailer_.pakStart);
    std::uint32_t offset = 0;
    for (PakDirectoryEntry& entry : live) {
      file_.Seek(std::int64_t{trailer_.pakStart} + entry.offset, FILE_BEGIN);
      CopyFileBytes(file_, temp, entry.storedSize);
      // Live chunks are packed back to back from offset 0, in slot order.
      entry.offset = offset;
      offset += entry.storedSize;
    }
    // The capacity is kept, so the directory's length stays the same.
    directory_.Reset(std::move(live), directory_.Capacity());
    WriteDirectory(temp);
    WriteTrailerBytes(temp, trailer_);
  });
  // The handle still refers to the file that was replaced, so it is closed and the pak is no
  // longer open.
  file_.Close();
}

cPakBatch::~cPakBatch() noexcept(false) {
  // During unwinding, an error from EndBatch is swallowed so that a second exception cannot end
  // the program. Otherwise it propagates, which is why the destructor is noexcept(false).
  if (std::uncaught_exceptions() > 0) {
    try {
      pak_.EndBatch();
    } catch (...) {
    }
    return;
  }
  pak_.EndBatch();
}
