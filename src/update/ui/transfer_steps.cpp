// Steps of an update cycle shared by the settings and download dialogs.
#include "update/ui/transfer_steps.h"

#include <exception>

#include "foundation/documents.h"
#include "foundation/errors.h"
#include "pak/pak_format.h"
#include "platform/cursor.h"

void ShowTransferProgress(cVistleManager& manager, TForm_DownloadProgress& progress) {
  progress.SetActivityText(manager.GetTransferStatus());
  // Range and position are both narrowed to int and taken fresh from the manager on every call,
  // replacing the constructor's 0–100.
  progress.BarProgress->SetRange(0, static_cast<int>(manager.GetProgressMax()));
  progress.BarProgress->SetPosition(static_cast<int>(manager.GetProgress()));
}

bool FinishTransfer(cVistleManager& manager, std::int32_t result, platform::Window* owner) {
  TForm_DownloadProgress* progress = GetDownloadProgress();
  // No error box appears without a progress window, on success, or once the user has pressed
  // Cancel, even if they then answered No.
  if (progress && result != 0 && !progress->Cancelled()) {
    ShowErrorBox(owner, "Error downloading " + manager.GetTransferItem() + ". " +
                            manager.GetTransferError());
  }
  // Set on every finish, whether the transfer succeeded or failed.
  manager.SetAskDisconnect(true);
  try {
    // OnTransferDone returns false when no further transfer follows, so the result is inverted to
    // mean "cycle ended".
    return !manager.OnTransferDone(result);
  } catch (const std::exception& e) {
    ShowErrorBox(owner, "Error downloading " + manager.GetTransferItem() + ". " + e.what());
  } catch (...) {
    ShowErrorBox(owner, "An unknown error occurred while downloading " +
                            manager.GetTransferItem() + ".");
  }
  // Reached only after an exception; the cycle then counts as not ended.
  return false;
}

void ViewDownloadLog(const std::string& logFile, platform::Window* owner) {
  std::uint32_t code;
  {
    // The busy cursor lasts only for this block, so it is already restored when an error box
    // appears.
    platform::BusyCursor busy;
    code = OpenDocument(logFile);
  }
  if (code != 0) ShowErrorBox(owner, ErrorText(code));
}

void StoreRecordFlags(cVistleManager& manager, const VistleRecord& record) {
  // The id is narrowed to a 32-bit index, and the record's whole data block replaces what is
  // stored under it.
  manager.GetIndex()->GetPak()->PutRecord(TAG_INDX, static_cast<std::int32_t>(record.data.id),
                                          record.data);
}

void StyleRecordLine(std::uint32_t flags, platform::CheckListLine& look) {
  // The flags are tested in priority order: an installed record is grey whatever else is set, and
  // scheduled wins over available.
  if (flags & FLAG_INSTALLED) {
    look.greyed = true;
    look.style = {platform::kGrayText, false};
  } else if (flags & FLAG_SCHEDULED) {
    look.style = {platform::kGreen, true};
  } else if (flags & FLAG_AVAILABLE) {
    look.style = {platform::kGreen, false};
  } else {
    look.style = {platform::kBlack, false};
  }
}
