// Opens arbitrary bytes as a pak and walks everything a reader can reach: the listing, every
// chunk, the typed records, extraction, and a write with compaction at close. Each input is
// tried as it is and also as damage (position, byte pairs) done to a sound pak that holds every
// record type, so the deep paths are reached even without a seed corpus (scripts/test also gives
// it real paks from fuzz/make_seeds, and a -max_len that lets raw inputs grow past a whole pak).
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "pak/pak_editions.h"
#include "pak/pak_ops_record.h"
#include "pak/pak_saver.h"
#include "pak/pak_vistle.h"
#include "pak/pak_vistle_file.h"
#include "paktool/listing.h"

namespace {

// A folder of this run's own, removed when the run ends.
class cFuzzFolder {
 public:
  cFuzzFolder() {
    // Memory-backed when possible: compaction flushes to disk on every run.
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    std::string pattern = (base / "fuzz_pak.XXXXXX").string();
    path_ = mkdtemp(pattern.data());
    setenv("SAVERHOST_REGISTRY_DIR", path_.c_str(), 1);
  }
  ~cFuzzFolder() { std::filesystem::remove_all(path_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

const std::string& Folder() {
  static const cFuzzFolder folder;
  return folder.path();
}

template <typename F>
void Try(F step) {
  try {
    step();
  } catch (const std::exception&) {
  }
}

void ReadEverything(cPakFile& pak, const std::string& folder) {
  std::ostringstream sink;
  paktool::ListPak(pak, sink);
  const cPakDirectory& directory = pak.Directory();
  for (std::uint32_t slot = 0; slot < directory.Count(); ++slot) {
    const PakDirectoryEntry entry = directory.Entry(static_cast<int>(slot));
    Try([&] { pak.Get(entry.tag, entry.index); });
  }
  Try([&] { paktool::DumpPak(pak, sink); });
  Try([&] {
    cPakVistle module(&pak, true, true);
    for (int i = 0; i < module.VariableCount() && i < 64; ++i) Try([&] { module.LoadVariable(i); });
    Try([&] { module.FindKey(0x41); });
    module.DrawPicture([](std::uint32_t, std::uint8_t, const std::string&) {});
  });
  for (std::int32_t index = pak.NextIndexAfter(TAG_CONT, PAK_NEW_INDEX); index >= 0;
       index = pak.NextIndexAfter(TAG_CONT, index)) {
    Try([&] { cPakVistleFile(&pak, true, index).Extract(folder); });
  }
  Try([&] { cPakEditions editions(&pak, true); });
  Try([&] { cPakOpsRecord(&pak, true); });
  Try([&] { cPakSyncRecord(&pak, true); });
  Try([&] {
    cPakSaverInfo(&pak, true).LoadPreview([](std::uint32_t, std::uint8_t, const std::string&) {});
  });
  Try([&] { cPakSettingsFXS(&pak, true); });
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A sound pak with a module, a data pak's records and a saver pak's records.
std::vector<std::uint8_t> SoundPak(std::uint8_t scrambling, std::uint8_t compression) {
  const std::string path = Folder() + "/sound.pak";
  {
    cPakFile pak(path, false, scrambling, compression, PAK_READ_WRITE);
    cPakVistle module(&pak, false);
    cPakVistleFile(&pak, false, PAK_NEW_INDEX)
        .Store("movie.html", std::vector<std::uint8_t>(300, 'm'));
    module.AddVariable("vs_sign", "Leo");
    module.AddKey(2, 0x41, "run");
    cPakImage picture(&pak, false, PAK_NEW_INDEX);
    picture.FileName().text = "pic.bmp";
    picture.SetImage(std::vector<std::uint8_t>(64, 'p'));
    module.Header().pictureIndex = picture.Index();
    module.Save();
    cPakEditions(&pak, false);
    cPakOpsRecord(&pak, false);
    cPakSyncRecord(&pak, false);
    PakIndexRecord index{};
    index.name = index.extraText = index.url = index.fileName = PAK_NO_TEXT;
    pak.PutRecord(TAG_INDX, 1, index);
    pak.PutRecord(TAG_CHAN, 1, PakCategoryRecord{PAK_NO_TEXT, PAK_NO_TEXT});
    cPakSaverInfo info(&pak, false);
    info.Record().previewIndex = picture.Index();
    info.Save();
    cPakSettingsFXS settings(&pak, false);
    settings.LinkTarget(0).text = "<registry,Software\\A,B>";
    settings.Save();
  }
  return ReadFile(path);
}

void Walk(const std::string& path, const std::string& folder) {
  Try([&] {
    cPakFile pak(path, true);
    ReadEverything(pak, folder);
  });
  Try([&] {
    cPakFile pak(path, true, 0, 0, PAK_READ_WRITE);
    Try([&] { pak.Put(TAG_PSTR, PAK_NEW_INDEX, 0, "fuzz"); });
    std::int32_t first = pak.NextIndexAfter(TAG_PSTR, PAK_NEW_INDEX);
    if (first >= 0) pak.Delete(TAG_PSTR, first);
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<std::uint8_t> sound[2] = {SoundPak(0, 2), SoundPak(1, 0)};
  const std::string folder = Folder();
  const std::string path = folder + "/input.pak";
  WriteFile(path, {data, data + size});
  Walk(path, folder);
  if (size < 1) return 0;
  std::vector<std::uint8_t> damaged = sound[data[0] & 1];
  for (std::size_t i = 1; i + 2 < size; i += 3) {
    std::size_t position = (data[i] | (data[i + 1] << 8)) % damaged.size();
    // Damage near the end (trailer and directory) is the most telling, so positions count
    // from the end.
    damaged[damaged.size() - 1 - position] = data[i + 2];
  }
  if (data[0] & 2) damaged.resize(damaged.size() - (data[0] >> 2));
  WriteFile(path, damaged);
  Walk(path, folder);
  return 0;
}
