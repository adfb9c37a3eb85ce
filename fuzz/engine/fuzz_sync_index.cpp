// Applies arbitrary sync files to a fresh data pak the way a sync does: categories and the
// edition copied, every record listed, loaded, added or updated. An input starting with an even
// byte is the sync file itself; otherwise it is a list of chunks (tag, index, size, bytes) put
// into a well-formed sync file, which reaches the record logic with arbitrary field values.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>

#include "engine/pak_ops.h"
#include "engine/pak_sync.h"
#include "foundation/file_finder.h"

namespace {

std::string TempPath(const char* name) {
  return "/tmp/fuzz_sync_index_" + std::to_string(::getpid()) + "_" + name;
}

void WriteRaw(const std::string& path, const std::uint8_t* data, std::size_t size) {
  if (FILE* file = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, file);
    std::fclose(file);
  }
}

void WriteChunks(const std::string& path, const std::uint8_t* data, std::size_t size) {
  static const std::uint32_t tags[] = {TAG_INDX, TAG_CHAN, TAG_PSTR, TAG_EDIT};
  cPakFile pak(path, false, 0, PAK_COMPRESSION_ZLIB, PAK_READ_WRITE);
  cPakSync sync(&pak, false);
  for (std::size_t at = 0; at + 3 <= size;) {
    const std::uint32_t tag = tags[data[at] % 4];
    const auto index = static_cast<std::int32_t>(static_cast<std::int8_t>(data[at + 1]));
    const std::size_t length = std::min<std::size_t>(data[at + 2], size - at - 3);
    at += 3;
    if (length > 0) pak.Put(tag, index, static_cast<std::uint32_t>(length), data + at);
    at += length;
  }
}

void Apply(cPakSync& sync, cPakOps& local) {
  local.CopyCategories(sync);
  local.GetEditions().UpdateEdition(0, sync.GetEditions());
  const RecordList list =
      sync.ListRecords(0xFFFFFFFF, 0xFFFFFFFF, -1, 0xFFFFFFFF, 0, true, true, true);
  for (std::int32_t id : list) {
    RecordPtr server = sync.LoadRecord(id);
    if (!server) continue;
    sync.CheckLimits(*server);
    RecordPtr existing = local.LoadRecord(id);
    if (existing) {
      local.UpdateFromServer(*existing, *server);
    } else {
      RecordPtr fresh = local.NewRecord(id);
      local.AddFromServer(*fresh, *server);
    }
  }
  local.FindRecord(KIND_ANY, "Menu Bar");
  local.CountRecords(1, 1, -1, 0xFFFFFFFF, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string sync_path = TempPath("vistle.syn");
  const std::string data_path = TempPath("data.pak");
  try {
    if (data[0] % 2 == 0) {
      WriteRaw(sync_path, data + 1, size - 1);
    } else {
      WriteChunks(sync_path, data + 1, size - 1);
    }
    cPakFile sync_pak(sync_path, true, 0, PAK_COMPRESSION_ZLIB, PAK_READ);
    cPakSync sync(&sync_pak, true);
    cPakFile data_pak(data_path, false, 0, PAK_COMPRESSION_ZLIB, PAK_READ_WRITE);
    cPakOps local(&data_pak, false);
    Apply(sync, local);
  } catch (const std::exception&) {
    // Refusing a damaged file is the expected outcome.
  }
  DeleteFileCode(sync_path);
  DeleteFileCode(data_path);
  return 0;
}
