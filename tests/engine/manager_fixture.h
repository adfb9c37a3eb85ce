#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine_fixture.h"  // Copy
#include "engine/pak_ops.h"
#include "engine/pak_sync.h"
#include "engine/vistle_index.h"
#include "foundation/log.h"
#include "pak/pak_file.h"
#include "pak/pak_saver.h"
#include "pak/pak_vistle.h"
#include "pak/pak_vistle_file.h"
#include "settings/vistle_settings_app.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

// What a test record looks like; everything else stays as NewRecord makes it.
struct TestRecord {
  std::int32_t id;
  const char* name;
  std::uint8_t kind = KIND_REGULAR;
  std::uint32_t flags = 0x01 | 0x08;  // enabled and installed
  std::uint32_t channelMask = 0x01;
  std::uint32_t editionMask = 0x01;
  const char* fileName = nullptr;
};

// A fresh temp folder per test with a private registry store, the product's settings, and an
// empty data pak (new operations record and edition table) that tests fill before they open
// a manager over it.
class ManagerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* sub : {"registry", "content", "download"}) {
      std::filesystem::create_directories(folder_ / sub);
    }
    registryDir_.emplace("SAVERHOST_REGISTRY_DIR", (folder_ / "registry").string());
    const std::string saver = Path("saver.pak");
    {
      cPakFile_Saver pak(saver, false, 0, PAK_COMPRESSION_ZLIB, PAK_READ_WRITE);
      cPakFile::SetString(pak.Info().Text(1), "Manager Test");
      cPakFile::SetString(pak.Info().Text(2), "Test Makers");
      pak.Info().Save();
    }
    settings_ = std::make_unique<cVistleSettings_App>(saver);
    settings_->opsFile = Path("data.pak");
    settings_->logFile = Path("download.log");
    settings_->vistleDir = Path("content");
    settings_->downloadDir = Path("download");
    // Until a line goes to the download log, which sends the program log back to its default.
    log_.emplace(Path("program.log"));
    NewDataPak(settings_->opsFile);
    AddCategory(settings_->opsFile, 0);
  }
  void TearDown() override {
    settings_.reset();
    log_.reset();
    registryDir_.reset();
    temp_.Empty();
  }

  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  std::string ContentPath(const std::string& name) const {
    return (folder_ / "content" / name).string();
  }

  static void NewDataPak(const std::string& path) {
    cPakFile pak(path, false, 0, PAK_COMPRESSION_ZLIB, PAK_READ_WRITE);
    cPakOps ops(&pak, false);
  }
  // A sync file from the server: its sync record, edition table and the given records.
  static void NewSyncFile(const std::string& path, const std::vector<TestRecord>& records) {
    {
      cPakFile pak(path, false, 0, PAK_COMPRESSION_ZLIB, PAK_READ_WRITE);
      cPakSync sync(&pak, false);
    }
    AddCategory(path, 0);
    for (const TestRecord& r : records) AddRecord(path, r);
  }
  static void AddCategory(const std::string& path, std::int32_t id) {
    cPakFile pak(path, true, 0, PAK_COMPRESSION_ZLIB, PAK_READ_WRITE);
    cVistleIndex index(&pak, true);
    index.NewCategory(id);
  }
  // Stores a record; `change` may set any further field before it is saved.
  static void AddRecord(const std::string& path, const TestRecord& r,
                        const std::function<void(VistleRecord&)>& change = {}) {
    cPakFile pak(path, true, 0, PAK_COMPRESSION_ZLIB, PAK_READ_WRITE);
    cVistleIndex index(&pak, true);
    RecordPtr record = index.NewRecord(r.id);
    record->data.kind = r.kind;
    record->data.flags = r.flags;
    record->data.channelMask = r.channelMask;
    record->data.editionMask = r.editionMask;
    record->data.baseId = -1;
    record->data.recordVersion = INDEX_RECORD_VERSION;
    cPakFile::SetString(record->name, r.name);
    cPakFile::SetString(record->fileName,
                        r.fileName ? r.fileName : (std::string(r.name) + ".pak").c_str());
    if (change) change(*record);
    index.SaveRecord(*record);
  }
  // In the data pak; an installed record gets an (empty) module file unless it has one.
  void AddRecord(const TestRecord& r, const std::function<void(VistleRecord&)>& change = {}) {
    AddRecord(settings_->opsFile, r, change);
    const std::string file = ContentPath(r.fileName ? r.fileName : std::string(r.name) + ".pak");
    if ((r.flags & FLAG_INSTALLED) && !std::filesystem::exists(file)) WriteFile(file, 0);
  }
  // Changes a stored record of the data pak.
  void ChangeRecord(std::int32_t id, const std::function<void(VistleRecord&)>& change) {
    cPakFile pak(settings_->opsFile, true, 0, PAK_COMPRESSION_ZLIB, PAK_READ_WRITE);
    cVistleIndex index(&pak, true);
    RecordPtr r = index.LoadRecord(id);
    change(*r);
    index.SaveRecord(*r);
  }
  // Changes edition e of the data pak's edition table.
  void ChangeEdition(int e, const std::function<void(PakEdition&, cPakEditions&)>& change) {
    cPakFile pak(settings_->opsFile, true, 0, PAK_COMPRESSION_ZLIB, PAK_READ_WRITE);
    cPakEditions editions(&pak, true);
    change(editions.Edition(e), editions);
    editions.Save();
  }
  RecordPtr LoadRecord(std::int32_t id) {
    cPakFile pak(settings_->opsFile, true, 0, PAK_COMPRESSION_ZLIB, PAK_READ);
    cVistleIndex index(&pak, true);
    return index.LoadRecord(id);
  }
  // A content-module pak in the content folder with the given files and key bindings.
  struct TestKey {
    std::uint8_t kind;
    std::uint32_t code;
    std::string command;
  };
  void WriteModule(const std::string& fileName,
                   const std::vector<std::pair<std::string, std::string>>& files,
                   const std::vector<TestKey>& keys = {}) {
    cPakFile pak(ContentPath(fileName), false, 0, PAK_COMPRESSION_ZLIB, PAK_READ_WRITE);
    cPakVistle module(&pak, false);
    for (const auto& [name, text] : files) {
      cPakVistleFile file(&pak, false, PAK_NEW_INDEX);
      file.Store(name, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    for (const TestKey& key : keys) module.AddKey(key.kind, key.code, key.command);
  }
  std::vector<std::string> ProgramLog() const { return LogLines(Path("program.log")); }
  static void WriteFile(const std::string& path, std::size_t size) {
    std::ofstream(path, std::ios::binary) << std::string(size, 'x');
  }
  // The lines of the download log (or another log) without their level and time prefix.
  std::vector<std::string> LogLines(const std::string& path = {}) const {
    std::vector<std::string> lines;
    std::ifstream log(path.empty() ? settings_->logFile : path);
    for (std::string line; std::getline(log, line);) {
      // ".INFO... 2026-12-16_09:50:00.123 text": a level tag, the time, then the text.
      const std::size_t time = line.find(' ', 9);
      lines.push_back(time == std::string::npos ? line : line.substr(time + 1));
    }
    return lines;
  }

  TempFolder temp_;
  const std::filesystem::path folder_{temp_.path()};
  std::optional<ScopedEnv> registryDir_;
  std::optional<ScopedLogFile> log_;
  std::unique_ptr<cVistleSettings_App> settings_;
};
