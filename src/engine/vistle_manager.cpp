// The content engine's life: opening the data pak, bringing it in line with the disk, closing.
#include "engine/vistle_manager.h"

#include <stdexcept>

#include "engine/own_files.h"
#include "engine/vistle_player.h"
#include "foundation/atomic_file.h"
#include "foundation/date_time.h"
#include "foundation/file_finder.h"
#include "foundation/log.h"
#include "foundation/paths.h"
#include "settings/vistle_settings.h"

namespace {

// Set by the constructor and cleared by the destructor or a failed construction, so
// GetVistleManager never hands out a manager that is half built or gone.
cVistleManager* current_manager = nullptr;

constexpr std::uint64_t kTicksPerMinute = 60 * kTicksPerSecond;

// Both limits reached: the module has nothing left to show or to count.
bool IsExhausted(const VistleRecord& r) {
  // A module counts as exhausted only when both the impression limit and the click limit are
  // reached; one open limit keeps it alive.
  return LimitReached(r.data.maxImpressions, r.data.totalImpressions) &&
         LimitReached(r.data.maxClicks, r.data.totalClicks);
}

}  // namespace

cVistleManager* GetVistleManager() {
  return current_manager;
}

cVistleSettings& cVistleManager::Settings() {
  cVistleSettings* settings = GetVistleSettings();
  if (!settings) throw std::runtime_error("The settings are not loaded.");
  return *settings;
}

// A destructor does not run when a constructor throws, so the catch clears the global pointer
// itself before passing the error on.
cVistleManager::cVistleManager(bool allowReadOnly) {
  current_manager = this;
  try {
    OpenData(allowReadOnly);
    // A data pak open for reading only cannot take the corrections of the start.
    if (!readOnly_) ApplyRemovalRules();
    // The download log is trimmed even for a read-only data pak, since it lives in a separate
    // file.
    TrimDownloadLog();
    if (!readOnly_) {
      ApplyLocalSyncFile();
      CheckModuleFiles();
    }
  } catch (...) {
    current_manager = nullptr;
    throw;
  }
}

// SaveOps errors are only logged here, so destruction always finishes.
cVistleManager::~cVistleManager() {
  try {
    SaveOps();
  } catch (const std::exception& error) {
    LogMessage(LOG_ERROR, "%s", error.what());
  }
  // The index is built on a raw pointer into the data pak, so it must go before the pak does.
  index_.reset();  // folds this run's counters into the records
  dataPak_.reset();
  if (current_manager == this) current_manager = nullptr;
}

// On a failed open both objects are dropped and the read-only mark reset, since OpenDataFile may
// have set it before CreateIndex failed; without a last good copy the first error is rethrown, and
// the second open after a restore is left to throw on its own.
void cVistleManager::OpenData(bool allowReadOnly) {
  try {
    dataPak_ = OpenDataFile(allowReadOnly);
    index_ = CreateIndex();
  } catch (const std::exception& error) {
    index_.reset();
    dataPak_.reset();
    readOnly_ = false;
    if (!RestoreLastGoodCopy()) throw;
    LogMessage(LOG_ERROR, "The data file %s could not be opened (%s); restored its last good copy.",
               Settings().opsFile, error.what());
    dataPak_ = OpenDataFile(allowReadOnly);
    index_ = CreateIndex();
  }
  if (!readOnly_) KeepLastGoodCopy();
}

// Read-write is tried first; only with allowReadOnly does a refused write open fall back to
// reading, and a failure of that read open propagates.
std::unique_ptr<cPakFile> cVistleManager::OpenDataFile(bool allowReadOnly) {
  const std::string& path = Settings().opsFile;
  try {
    return std::make_unique<cPakFile>(path, true, 0, PAK_COMPRESSION_ZLIB, PAK_READ_WRITE);
  } catch (const std::exception&) {
    if (!allowReadOnly) throw;
  }
  auto pak = std::make_unique<cPakFile>(path, true, 0, PAK_COMPRESSION_ZLIB, PAK_READ);
  readOnly_ = true;
  return pak;
}

std::unique_ptr<cPakOps> cVistleManager::CreateIndex() {
  return std::make_unique<cPakOps>(dataPak_.get(), true);
}

// A copy written beside the data pak after every good open; a data pak damaged later (a kill in
// the middle of a sync) is replaced by it, so at most that run's changes are lost.
void cVistleManager::KeepLastGoodCopy() {
  // A failed copy is logged and the open still counts as successful.
  const std::string& path = Settings().opsFile;
  try {
    CopyFileAtomically(path, path + kLastGoodSuffix);
  } catch (const std::runtime_error& e) {
    LogMessage(LOG_ERROR, "Unable to keep a copy of the data file %s: %s", path, e.what());
  }
}

bool cVistleManager::RestoreLastGoodCopy() {
  const std::string& path = Settings().opsFile;
  const std::string copy = path + kLastGoodSuffix;
  // A missing data pak is not damage: nothing was lost that the copy could give back.
  if (!FileExists(path) || !FileExists(copy)) return false;
  try {
    CopyFileAtomically(copy, path);
    return true;
  } catch (const std::runtime_error& e) {
    LogMessage(LOG_ERROR, "Unable to restore the data file %s: %s", path, e.what());
    return false;
  }
}

void cVistleManager::TrimDownloadLog() {
  const std::string& log = Settings().logFile;
  // The whole log goes once it exceeds kDownloadLogLimit, 2 × 1024 × 1024 = 2097152 bytes; it is
  // never shortened.
  if (GetFileSizeByName(log) > kDownloadLogLimit) DeleteFileCode(log);
}

void cVistleManager::SaveOps() {
  // A read-only pak cannot be written and without an index there is nothing to save.
  if (readOnly_ || !index_) return;
  index_->GetOps().Save();
}

bool cVistleManager::IsUpdateDue() {
  if (readOnly_) return false;
  // A scheduled, not deleted record of this edition makes an update due at once, whatever the
  // interval.
  if (index_->CountRecords(index_->EditionMask(), kAllChannels, -1, FLAG_SCHEDULED, FLAG_DELETED) !=
      0) {
    return true;
  }
  // Widened to 64 bits before multiplying so a large interval cannot overflow; for example, 60
  // minutes gives 60 × kTicksPerMinute ticks after the last sync.
  const std::uint64_t interval =
      std::uint64_t{index_->CurrentEdition().syncInterval} * kTicksPerMinute;
  return Now().Value() > index_->GetOps().Record().lastSync + interval;
}

bool cVistleManager::IsStatsDue() {
  if (readOnly_) return false;
  // The statistics interval is counted in days, unlike the sync interval's minutes.
  const std::uint64_t interval =
      std::uint64_t{index_->CurrentEdition().statsInterval} * kTicksPerDay;
  return Now().Value() > index_->GetOps().Record().lastStats + interval;
}

RecordList cVistleManager::ListAllRecords() {
  // Every edition and channel bit, every flag bit as required, no excluded flag, and end time and
  // both limits ignored.
  return index_->ListRecords(kAllEditions, kAllChannels, -1, 0xFFFFFFFF, 0, true, true, true);
}

std::string cVistleManager::ModuleFilePath(const VistleRecord& record) {
  // A name that is not bare, or that is one of the program's own file names, is refused with a log
  // line; the empty result makes callers treat the file as absent.
  const std::string& name = record.fileName.str();
  if (!IsBareFileName(name) || IsOwnFileName(name)) {
    Log(LOG_ERROR, record.name.str() + ": refused file name \"" + name + "\".");
    return {};
  }
  return JoinPath(Settings().vistleDir, name);
}

void cVistleManager::ForEachRecord(const RecordList& list,
                                   const std::function<bool(VistleRecord&)>& visit) {
  // A record that fails to load is skipped, and the walk goes on.
  for (std::int32_t id : list) {
    RecordPtr r = index_->LoadRecord(id);
    if (r && !visit(*r)) return;
  }
}

void cVistleManager::MarkInstalled(VistleRecord& r) {
  // The scheduled flag stays while an older version is installed; for example, installed 3 with
  // latest 4 remains scheduled for download.
  r.data.flags |= FLAG_INSTALLED;
  if (r.data.installedVersion >= r.data.latestVersion) r.data.flags &= ~FLAG_SCHEDULED;
  index_->SaveRecord(r);
}

void cVistleManager::CheckModuleFiles() {
  cPakBatch batch(*dataPak_);
  const std::uint64_t now = Now().Value();
  // An installed record whose file is gone loses its installed flag; otherwise a record of this
  // edition, not deleted, inside its show window, not exhausted and with its file present is
  // marked installed, which also re-saves records that were installed already.
  ForEachRecord(ListAllRecords(), [&](VistleRecord& r) {
    const std::string path = ModuleFilePath(r);
    const bool exists = !path.empty() && FileExists(path);
    if ((r.data.flags & FLAG_INSTALLED) && !exists) {
      // The line names the path as joined, even for a refused name, so readers can match it.
      Log(LOG_INFO, r.name.str() + ": file not found, disabling. " +
                        JoinPath(Settings().vistleDir, r.fileName.str()));
      r.data.flags &= ~FLAG_INSTALLED;
      index_->SaveRecord(r);
    } else if ((r.data.editionMask & index_->EditionMask()) && !(r.data.flags & FLAG_DELETED) &&
               r.data.startTime <= now && now <= r.data.endTime && !IsExhausted(r) && exists) {
      Log(LOG_INFO, r.name.str() + ": file found, enabling. ");
      MarkInstalled(r);
    }
    return true;
  });
}

RecordPtr cVistleManager::GetListRecord(const RecordList& list, std::size_t position) {
  // A position past the end gives null instead of throwing.
  return position < list.size() ? index_->LoadRecord(list[position]) : nullptr;
}

RecordList cVistleManager::ListRecords(std::uint32_t channelMask, std::int32_t kind,
                                       std::uint32_t requiredFlags, std::uint32_t excludedFlags,
                                       bool ignoreEndTime, bool ignoreImpressionLimit,
                                       bool ignoreClickLimit) {
  // Unlike ListAllRecords, this narrows to the current edition's mask.
  return index_->ListRecords(index_->EditionMask(), channelMask, kind, requiredFlags, excludedFlags,
                             ignoreEndTime, ignoreImpressionLimit, ignoreClickLimit);
}

void cVistleManager::FreeList(RecordList& list) {
  list.clear();
}

void cVistleManager::Log(std::uint32_t level, const std::string& text) {
  // Writes to the same download log file that TrimDownloadLog trims at start.
  LogToFile(level, Settings().logFile, text.c_str());
}
