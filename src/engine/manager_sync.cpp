// Sync-file application, download scheduling and the removal rules.
#include <stdexcept>

#include "engine/pak_sync.h"
#include "engine/vistle_manager.h"
#include "foundation/date_time.h"
#include "foundation/file_finder.h"
#include "foundation/log.h"
#include "foundation/paths.h"
#include "settings/vistle_settings.h"

namespace {

// The server still offers a newer file than the one in the content folder, and may still show it.
bool IsDownloadable(const VistleRecord& r, std::uint64_t now) {
  // For example, a record that is available, installed at version 2 with version 3 offered, and
  // not past its end time is downloadable.
  return (r.data.flags & FLAG_AVAILABLE) &&
         (!(r.data.flags & FLAG_INSTALLED) || r.data.installedVersion < r.data.latestVersion) &&
         now <= r.data.endTime;
}

// The first reason, in the rules' order, why an installed or scheduled record must go.
const char* RemovalReason(const VistleRecord& r, std::uint32_t editionMask, std::uint64_t now) {
  if (!(r.data.editionMask & editionMask)) return " Vistle is not assigned to this edition.";
  if (r.data.flags & FLAG_DELETED) return " Vistle has been deleted.";
  if (now > r.data.endTime) return " Vistle is expired.";
  // A limit of 0 means no limit, so only a nonzero maximum can end a record.
  if (r.data.maxImpressions != 0 && r.data.totalImpressions >= r.data.maxImpressions) {
    return " Vistle has no more impressions.";
  }
  if (r.data.maxClicks != 0 && r.data.totalClicks >= r.data.maxClicks) {
    return " Vistle has no more clicks.";
  }
  return nullptr;
}

std::string DisplayName(const VistleRecord& r) {
  if (!r.name.str().empty()) return r.name.str();
  // A record with an empty name is logged as "<Id=42>", with the id read as signed.
  return "<Id=" + std::to_string(static_cast<std::int32_t>(r.data.id)) + ">";
}

}  // namespace

// Opens the sync file read-only and updates the current edition's texts and the categories. It
// then withdraws the records the server no longer lists and adds or updates the rest, all in one
// batch. Any exception is recorded through CycleFailed, and changed reports only what happened
// before it.
bool cVistleManager::ApplySyncFile(const std::string& path) {
  bool changed = false;
  try {
    Log(LOG_INFO, "Applying sync file updates...");
    cPakFile syncPak(path, true, 0, PAK_COMPRESSION_ZLIB, PAK_READ);
    cPakSync sync(&syncPak, true);
    cPakBatch batch(*dataPak_);
    index_->GetEditions().UpdateEdition(index_->GetOps().Edition(), sync.GetEditions());
    index_->CopyCategories(sync);
    index_->RegisterCategories();
    // Withdrawal runs before AddAndUpdate, so a record the server lists is never marked deleted.
    WithdrawMissing(sync, changed);
    AddAndUpdate(sync, changed);
    Log(LOG_INFO, "Finished updates.");
  } catch (const std::exception& error) {
    CycleFailed(std::string("Apply sync file failed: ") + error.what() + " " + path,
                std::string("The content list could not be applied: ") + error.what());
  } catch (...) {
    CycleFailed("Apply sync file failed: Unknown exception. " + path,
                "The content list could not be applied: unknown exception.");
  }
  // The sync file is deleted whether or not applying it succeeded.
  DeleteFileCode(path);
  return changed;
}

void cVistleManager::WithdrawMissing(cVistleIndex& sync, bool& changed) {
  for (std::int32_t id : ListAllRecords()) {
    if (sync.LoadRecord(id)) continue;
    RecordPtr local = index_->LoadRecord(id);
    if (!local) continue;
    // The record is kept but marked deleted, so it is never scheduled, counted as installed or
    // offered for download again.
    local->data.flags &= ~(FLAG_AVAILABLE | FLAG_SCHEDULED | FLAG_INSTALLED);
    local->data.flags |= FLAG_DELETED;
    index_->SaveRecord(*local);
    Log(LOG_INFO, "Removed index: " + local->name.str());
    changed = true;
  }
}

void cVistleManager::AddAndUpdate(cVistleIndex& sync, bool& changed) {
  // Every edition and channel is listed, so records of other editions are kept current as well.
  const RecordList list =
      sync.ListRecords(kAllEditions, kAllChannels, -1, 0xFFFFFFFF, 0, true, true, true);
  for (std::int32_t id : list) {
    RecordPtr server = sync.LoadRecord(id);
    if (!server) continue;
    if (RecordPtr local = index_->LoadRecord(id)) {
      if (index_->UpdateFromServer(*local, *server)) {
        Log(LOG_INFO, "Updated index: " + local->name.str());
        changed = true;
      }
    } else if (AddRecord(*server)) {
      Log(LOG_INFO, "Added index: " + server->name.str());
      changed = true;
    }
  }
}

bool cVistleManager::AddRecord(const VistleRecord& server) {
  RecordPtr local = index_->NewRecord(static_cast<std::int32_t>(server.data.id));
  if (!index_->AddFromServer(*local, server)) return false;
  // A module file already in the content folder makes the new record installed at once.
  if (FileExists(JoinPath(Settings().vistleDir, local->fileName.str()))) {
    local->data.flags |= FLAG_INSTALLED;
    index_->SaveRecord(*local);
  }
  return true;
}

void cVistleManager::OnSyncDownloaded(const std::string& path, std::int32_t result) {
  // A failed download applies nothing and schedules nothing.
  if (result != 0) return;
  changed_ = ApplySyncFile(path);
  cPakBatch batch(*dataPak_);
  // Method 0 schedules every regular, auxiliary and application record without limit, and at most
  // 4 interleaved ones. Method 2 schedules only the interleaved ones, and any other value
  // schedules nothing.
  switch (Settings().syncMethod) {
    case 0:
      ScheduleDownloads(KIND_REGULAR);
      ScheduleDownloads(KIND_AUXILIARY);
      ScheduleDownloads(KIND_APPLICATION);
      ScheduleInterleaved(4);
      break;
    case 2:
      ScheduleInterleaved(4);
      break;
    default:
      break;
  }
}

void cVistleManager::ScheduleDownloads(std::int32_t kind) {
  Schedule(kind, -1);
}

void cVistleManager::ScheduleInterleaved(std::int32_t maximum) {
  Schedule(KIND_INTERLEAVED, maximum);
}

// Marks the downloadable records of one kind scheduled and unmarks the others; with a maximum
// (not -1) the walk stops once that many were marked, leaving the rest as they are.
void cVistleManager::Schedule(int kind, std::int32_t maximum) {
  const std::uint64_t now = Now().Value();
  const RecordList list = ListRecords(kAllChannels, kind, 0xFFFFFFFF, 0, true, true, true);
  ForEachRecord(list, [&](VistleRecord& r) {
    if (IsDownloadable(r, now)) {
      r.data.flags |= FLAG_SCHEDULED;
      index_->SaveRecord(r);
      // The return value decides whether the walk goes on. With maximum 4, the fourth mark brings
      // it to 0 and stops the walk; -1 never stops it.
      return maximum == -1 || --maximum != 0;
    }
    if (r.data.flags & FLAG_SCHEDULED) {
      r.data.flags &= ~FLAG_SCHEDULED;
      index_->SaveRecord(r);
    }
    return true;
  });
}

// A sync file placed in the content folder is applied as if it had just been downloaded, which
// also deletes it. Records whose module files are present are then marked installed.
void cVistleManager::ApplyLocalSyncFile() {
  const std::string path = JoinPath(Settings().vistleDir, kSyncFileName);
  if (!FileExists(path)) return;
  OnSyncDownloaded(path, 0);
  {
    cPakBatch batch(*dataPak_);
    ForEachRecord(ListAllRecords(), [&](VistleRecord& r) {
      const std::string file = ModuleFilePath(r);
      // Records of other editions, deleted records and records with a refused file name are never
      // marked installed here.
      if ((r.data.editionMask & index_->EditionMask()) && !(r.data.flags & FLAG_DELETED) &&
          !file.empty() && FileExists(file)) {
        MarkInstalled(r);
      }
      return true;
    });
  }
  StampSyncTime(0);
}

void cVistleManager::StampSyncTime(std::int32_t result) {
  if (result == 0) index_->GetOps().Record().lastSync = Now().Value();
}

void cVistleManager::ApplyRemovalRules() {
  cPakBatch batch(*dataPak_);
  const std::uint64_t now = Now().Value();
  ForEachRecord(ListAllRecords(), [&](VistleRecord& r) {
    // Only installed or scheduled records are tested; each is cleared of both flags and its module
    // file deleted.
    const char* reason = (r.data.flags & (FLAG_INSTALLED | FLAG_SCHEDULED))
                             ? RemovalReason(r, index_->EditionMask(), now)
                             : nullptr;
    if (reason) {
      Log(LOG_INFO, "Removing " + DisplayName(r) + "." + reason);
      r.data.flags &= ~(FLAG_INSTALLED | FLAG_SCHEDULED);
      index_->SaveRecord(r);
      const std::string path = ModuleFilePath(r);
      if (!path.empty()) DeleteFileCode(path);
    }
    return true;
  });
}
