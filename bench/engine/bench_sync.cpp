// Applies a first sync file of 1,000 and then one of 10,000 new records, each to an empty data
// pak, and prints the seconds each apply took (the best of three) and their ratio.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/pak_ops.h"
#include "engine/pak_sync.h"
#include "engine/vistle_manager.h"
#include "pak/pak_saver.h"
#include "settings/vistle_settings_app.h"

namespace {

namespace fs = std::filesystem;

// A sync file from the server offering `count` new modules, each with its four texts.
void WriteSyncFile(const std::string& path, int count) {
  cPakFile pak(path, false, 0, PAK_COMPRESSION_ZLIB, PAK_READ_WRITE);
  cPakBatch batch(pak);
  cPakSync sync(&pak, false);
  sync.NewCategory(0);
  for (int id = 1; id <= count; ++id) {
    RecordPtr r = sync.NewRecord(id);
    const std::string n = std::to_string(id);
    r->data.editionMask = r->data.channelMask = 1;
    r->data.flags = FLAG_ENABLED | FLAG_AVAILABLE;
    r->data.installedVersion = 1;
    r->data.recordVersion = INDEX_RECORD_VERSION;
    cPakFile::SetString(r->name, ("Module " + n).c_str());
    cPakFile::SetString(r->extraText, ("About module " + n).c_str());
    cPakFile::SetString(r->url, ("http://content.invalid/modules/" + n + ".pak").c_str());
    cPakFile::SetString(r->fileName, ("module" + n + ".pak").c_str());
    sync.SaveRecord(*r);
  }
}

// Seconds to apply a sync file of `count` new records to an empty data pak.
double TimeSync(const fs::path& folder, cVistleSettings& settings, int count) {
  const std::string syncPath = (folder / "download" / "vistle.syn").string();
  WriteSyncFile(syncPath, count);
  fs::remove(settings.opsFile);
  {
    cPakFile pak(settings.opsFile, false, 0, PAK_COMPRESSION_ZLIB, PAK_READ_WRITE);
    cPakOps ops(&pak, false);
  }
  cVistleManager manager(false);
  const auto start = std::chrono::steady_clock::now();
  manager.ApplySyncFile(syncPath);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  const std::uint32_t added = manager.GetIndex()->CountRecords(1, 1, -1, 0xFFFFFFFF, 0);
  if (added != static_cast<std::uint32_t>(count)) {
    std::fprintf(stderr, "only %u of %d records were added\n", added, count);
    std::exit(1);
  }
  return took.count();
}

template <typename Run>
double BestOf(int runs, Run run) {
  double best = run();
  for (int i = 1; i < runs; ++i) best = std::min(best, run());
  return best;
}

}  // namespace

int main() {
  const fs::path folder = fs::temp_directory_path() / ("bench_sync_" + std::to_string(::getpid()));
  fs::create_directories(folder / "registry");
  fs::create_directories(folder / "content");
  fs::create_directories(folder / "download");
  ::setenv("SAVERHOST_REGISTRY_DIR", (folder / "registry").c_str(), 1);
  const std::string saver = (folder / "saver.pak").string();
  {
    cPakFile_Saver pak(saver, false, 0, PAK_COMPRESSION_ZLIB, PAK_READ_WRITE);
    cPakFile::SetString(pak.Info().Text(1), "Bench");
    cPakFile::SetString(pak.Info().Text(2), "Bench Makers");
    pak.Info().Save();
  }
  double small = 0, large = 0;
  {
    cVistleSettings_App settings(saver);
    settings.opsFile = (folder / "data.pak").string();
    settings.logFile = (folder / "download.log").string();
    settings.vistleDir = (folder / "content").string();
    settings.downloadDir = (folder / "download").string();
    // The best of a few runs, so that other work on the machine weighs less.
    small = BestOf(3, [&] { return TimeSync(folder, settings, 1000); });
    large = BestOf(3, [&] { return TimeSync(folder, settings, 10000); });
  }
  fs::remove_all(folder);
  std::printf("sync_1000_seconds %.3f\n", small);
  std::printf("sync_10000_seconds %.3f\n", large);
  std::printf("ratio sync_10000_vs_1000 %.2f\n", large / small);
  return 0;
}
