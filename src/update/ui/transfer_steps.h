#pragma once
#include <cstdint>
#include <string>

#include "engine/vistle_manager.h"
#include "platform/check_list_box.h"
#include "platform/window.h"
#include "update/ui/download_progress.h"

// What the settings dialog and the download dialog do alike while they run an update cycle.

// Shows the running transfer in the progress window: its status and the overall progress.
void ShowTransferProgress(cVistleManager& manager, TForm_DownloadProgress& progress);
// Hands a finished transfer to the manager: the failure is shown unless the user cancelled in
// the progress window, then the manager starts the next transfer. Returns true when the cycle
// has ended; a failure while advancing is shown and counts as not ended.
bool FinishTransfer(cVistleManager& manager, std::int32_t result, platform::Window* owner);
// Opens the download log with its default handler; a failure shows the system's text.
void ViewDownloadLog(const std::string& logFile, platform::Window* owner);
// How a module's line is drawn when not selected: installed grey, scheduled green and bold,
// available green, the others black.
void StyleRecordLine(std::uint32_t flags, platform::CheckListLine& look);
// Stores the index record's bytes under its id, after its flags changed.
void StoreRecordFlags(cVistleManager& manager, const VistleRecord& record);
