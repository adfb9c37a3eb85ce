// The update cycle: the sync file, then the statistics when due, then the scheduled module files,
// one transfer at a time on the transfer thread. Every operation here runs on the UI thread; a
// finished transfer comes back through OnTransferDone.
#include "engine/vistle_manager.h"
#include "foundation/atomic_file.h"
#include "foundation/errors.h"
#include "foundation/file.h"
#include "foundation/file_finder.h"
#include "foundation/log.h"
#include "foundation/paths.h"

cVistleCommThread& cVistleManager::TransferThread() {
  if (!transferThread_) transferThread_ = std::make_unique<cVistleCommThread>(Settings().logFile);
  return *transferThread_;
}

void cVistleManager::StartUpdate(platform::NotifyTarget* window, std::uint8_t downloadMode) {
  downloadMode_ = downloadMode;
  cycleFailures_.clear();
  StartSync(window);
}

void cVistleManager::StartSync(platform::NotifyTarget* window) {
  changed_ = false;
  downloadPosition_ = 0;
  downloadCount_ = 1;
  phase_ = UpdatePhase::SyncFile;
  transferPath_ = JoinPath(Settings().downloadDir, kSyncFileName);
  const std::string& address =
      index_->GetEditions()
          .EditionText(index_->GetOps().Edition(), cPakEditions::TEXT_SYNC_URL)
          .str();
  TransferThread().StartDownload(address, transferPath_, "Vistle list", window,
                                 platform::kNotifyTransferDone);
}

bool cVistleManager::OnTransferDone(std::int32_t result) {
  platform::NotifyTarget* window = transferThread_ ? transferThread_->Window() : nullptr;
  const bool downloadsFollow = downloadMode_ == 1 || downloadMode_ == 2;
  bool started = false;
  switch (phase_) {
    case UpdatePhase::SyncFile:
      OnSyncDownloaded(transferPath_, result);
      StampSyncTime(result);
      if (result == 0) {
        if (IsStatsDue()) started = StartStatsUpload(window);
        if (!started && downloadsFollow) started = StartDownloads(window);
      }
      break;
    case UpdatePhase::StatsUpload:
      OnStatsUploaded(result);
      if (result == 0 && downloadsFollow) started = StartDownloads(window);
      break;
    case UpdatePhase::ModuleDownloads:
      OnModuleDownloaded(result);
      if (result == 0) started = DownloadNext(window);
      if (!started) EndDownloads();
      break;
    case UpdatePhase::Idle:
      break;
  }
  if (!started) EndUpdate();
  return started;
}

bool cVistleManager::StartDownloads(platform::NotifyTarget* window) {
  changed_ = false;
  const int kind = downloadMode_ == 2 ? KIND_INTERLEAVED : -1;
  if (downloadMode_ == 1 || downloadMode_ == 2) {
    if (index_->CountRecords(index_->EditionMask(), kAllChannels, kind, FLAG_SCHEDULED,
                             FLAG_DELETED) == 0) {
      return false;
    }
  }
  downloadList_ = ListRecords(kAllChannels, kind, FLAG_SCHEDULED, FLAG_DELETED, true, true, true);
  downloadPosition_ = 0;
  downloadCount_ = static_cast<std::uint32_t>(downloadList_.size());
  phase_ = UpdatePhase::ModuleDownloads;
  TransferThread();
  currentDownload_.reset();
  if (DownloadNext(window)) return true;
  // Nothing to fetch after all: no transfer is left behind for HasTransfer to report.
  EndDownloads();
  EndUpdate();
  return false;
}

bool cVistleManager::DownloadNext(platform::NotifyTarget* window) {
  for (; downloadPosition_ < downloadCount_; ++downloadPosition_) {
    currentDownload_ = GetListRecord(downloadList_, downloadPosition_);
    // A record that is gone, or whose file name is refused (and logged), is passed over.
    if (!currentDownload_ || ModuleFilePath(*currentDownload_).empty()) continue;
    transferPath_ = JoinPath(Settings().downloadDir, currentDownload_->fileName.str());
    TransferThread().StartDownload(currentDownload_->url.str(), transferPath_,
                                   currentDownload_->name.str(), window,
                                   platform::kNotifyTransferDone);
    return true;
  }
  currentDownload_.reset();
  return false;
}

void cVistleManager::OnModuleDownloaded(std::int32_t result) {
  ++downloadPosition_;
  if (transferThread_) transferThread_->Comm().ResetWork();
  if (!currentDownload_) return;
  VistleRecord& record = *currentDownload_;
  record.data.downloadResult = static_cast<std::uint32_t>(result);
  if (result == 0) {
    if (std::uint32_t code = InstallModule(record); code == 0) {
      record.data.flags = (record.data.flags & ~FLAG_SCHEDULED) | FLAG_INSTALLED;
      record.data.installedVersion = record.data.latestVersion;
      DeleteFileCode(transferPath_);
      changed_ = true;
    } else {
      // The old module file stays; the record stays scheduled and is fetched again next time.
      record.data.downloadResult = code;
      // InstallModule logged why; the cycle is reported as failed.
      cycleFailures_.push_back(record.name.str() + " could not be installed: " + ErrorText(code) +
                               " " + ModuleFilePath(record));
    }
  }
  index_->SaveRecord(record);
  currentDownload_.reset();
}

// Puts the downloaded file in place of the module file in one rename, once it opens as a pak:
// a server (or a captive portal) answering with a web page must not replace a working module.
// 0, or the code of the failure, which is logged.
std::uint32_t cVistleManager::InstallModule(const VistleRecord& record) {
  const std::string target = ModuleFilePath(record);
  try {
    cPakFile(transferPath_, true).Close();
  } catch (const std::runtime_error& e) {
    Log(LOG_ERROR, record.name.str() + ": the download is not a module file (" + e.what() + ").");
    DeleteFileCode(transferPath_);
    return ERR_BAD_FORMAT;
  }
  try {
    CopyFileAtomically(transferPath_, target);  // the download stays when this fails
    return 0;
  } catch (const cFileError& e) {
    Log(LOG_ERROR, record.name.str() + ": " + e.what());
    return e.Code();
  } catch (const std::runtime_error& e) {
    Log(LOG_ERROR, record.name.str() + ": " + e.what());
    return ERR_WRITE;
  }
}

void cVistleManager::EndDownloads() {
  downloadList_.clear();
}

void cVistleManager::EndUpdate() {
  phase_ = UpdatePhase::Idle;
  transferThread_.reset();
}

void cVistleManager::CancelTransfer() {
  if (transferThread_) transferThread_->RequestStop();
}

void cVistleManager::SetAskDisconnect(bool ask) {
  if (transferThread_) transferThread_->Comm().SetAskBeforeHangUp(ask);
}

std::uint32_t cVistleManager::GetProgress() {
  // 64-bit: the byte count times 100 overflows 32 bits from about 21 MB on.
  std::uint64_t position = 0, maximum = 0;
  if (transferThread_) {
    position = static_cast<std::uint64_t>(transferThread_->Comm().GetWorkPosition());
    maximum = static_cast<std::uint64_t>(transferThread_->Comm().GetWorkMax());
  }
  return static_cast<std::uint32_t>(position * 100 / (maximum == 0 ? 1 : maximum)) +
         downloadPosition_ * 100;
}

std::string cVistleManager::GetTransferStatus() {
  return transferThread_ ? transferThread_->Comm().GetStatusText() : std::string();
}

std::int32_t cVistleManager::GetWorkPosition() {
  return transferThread_ ? transferThread_->Comm().GetWorkPosition() : 0;
}

std::int32_t cVistleManager::GetWorkMax() {
  return transferThread_ ? transferThread_->Comm().GetWorkMax() : 0;
}

void cVistleManager::CycleFailed(const std::string& logText, const std::string& userText) {
  Log(LOG_ERROR, logText);
  cycleFailures_.push_back(userText);
}

std::string cVistleManager::GetTransferItem() {
  return transferThread_ ? transferThread_->Comm().GetItemText() : std::string();
}

std::string cVistleManager::GetTransferError() {
  return transferThread_ ? transferThread_->Comm().GetErrorText() : std::string();
}
