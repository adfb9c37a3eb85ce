// The download dialog: choosing the offered modules, fetching them and the download log.
#include "update/ui/download_form.h"

#include <unistd.h>

#include "foundation/errors.h"
#include "platform/message_box.h"
#include "platform/toolkit.h"
#include "update/ui/transfer_steps.h"

namespace {

// The button strip at the bottom is 44 high, and the list panel takes the remaining 381 of the
// 425.
constexpr int kClientWidth = 400, kClientHeight = 425, kButtonPanelHeight = 44;

}  // namespace

// The controls must exist before BuildList fills the list and before SetUpHelp refers to them. The
// published progress form is cleared because this dialog has none yet.
TForm_Download::TForm_Download(platform::Window* owner, cVistleManager& manager,
                               cVistleSettings& settings, const RecordList& list,
                               platform::NotifyTarget* notifyWindow)
    : manager_(manager), settings_(settings), list_(list), notifyWindow_(notifyWindow) {
  CreateControls(owner);
  SetDownloadProgress(nullptr);
  BuildList();
  SetUpHelp();
}

TForm_Download::~TForm_Download() {
  // The published progress pointer must not be left pointing at a form this dialog destroys.
  EndProgress();
}

void TForm_Download::CreateControls(platform::Window* owner) {
  platform::Toolkit& toolkit = platform::GetToolkit();
  window_ = toolkit.CreateWindow(owner, platform::WindowBorder::Dialog);
  window_->SetTitle("Vistle Downloads");
  const platform::Size screen = toolkit.GetScreen().MonitorSize();
  // The dialog is centred on the monitor.
  window_->SetBounds({(screen.width - kClientWidth) / 2, (screen.height - kClientHeight) / 2,
                      kClientWidth, kClientHeight});
  Panel1 = toolkit.CreatePanel(*window_, {0, 0, kClientWidth, kClientHeight - kButtonPanelHeight});
  Label1 = toolkit.CreateLabel(*Panel1, {8, 8, 381, 29});
  Label1->SetWordWrap(true);
  Label1->SetText(
      "Check off the items you want to download and then press the Download button. "
      "Grayed items have already been downloaded.");
  CheckListBox_Vistles = toolkit.CreateCheckListBox(*Panel1, {8, 40, 381, 341});
  CheckListBox_Vistles->SetDrawHandler(
      [this](int line, bool selected, platform::CheckListLine& look) {
        CheckListBox_VistlesDrawItem(line, selected, look);
      });
  // A click may tick or untick a line, so the Download button is checked again.
  CheckListBox_Vistles->SetClickHandler([this] { UpdateDownloadButton(); });
  Panel2 = toolkit.CreatePanel(
      *window_, {0, kClientHeight - kButtonPanelHeight, kClientWidth, kButtonPanelHeight});
  Button_Download =
      platform::MakeButton(*Panel2, {8, 12, 75, 25}, "Download", [this] { Button_DownloadClick(); });
  Button_Download->SetDefault(true);
  Button_Download->SetBold(true);
  Button_ViewLog =
      platform::MakeButton(*Panel2, {109, 12, 75, 25}, "View Log...", [this] { Button_ViewLogClick(); });
  Button_ClearLog =
      platform::MakeButton(*Panel2, {211, 12, 75, 25}, "Clear Log", [this] { Button_ClearLogClick(); });
  Button_Close = platform::MakeButton(*Panel2, {312, 12, 75, 25}, "&Close", [this] { window_->Close(); });
  Timer_Progress = toolkit.CreateTimer();
  Timer_Progress->SetInterval(1000);
  Timer_Progress->SetHandler([this] { Timer_ProgressTimer(); });
  window_->SetCloseHandler([this] { return FormClose(); });
  // The transfer reports its end and the confirmed cancel through the window's notifications.
  window_->SetNotifyHandler([this](int code, std::intptr_t arg) { OnNotify(code, arg); });
}

void TForm_Download::SetUpHelp() {
  help_ = std::make_unique<cFormHelp>(*window_);
  help_->SetHelpFile(settings_.helpFile);
  help_->SetContext(*CheckListBox_Vistles, 8, {Panel1.get()});
  help_->SetContext(*Button_Download, 11, {Panel2.get()});
  help_->SetContext(*Button_ViewLog, 5, {Panel2.get()});
  help_->SetContext(*Button_ClearLog, 7, {Panel2.get()});
}

void TForm_Download::BuildList() {
  CheckListBox_Vistles->Clear();
  linePositions_.clear();
  std::vector<bool> installed;
  for (std::size_t i = 0; i < list_.size(); ++i) {
    RecordPtr record = manager_.GetListRecord(list_, i);
    if (!record || record->data.kind == KIND_INTERLEAVED) continue;
    CheckListBox_Vistles->AddLine(record->name.str());
    linePositions_.push_back(i);
    installed.push_back((record->data.flags & FLAG_INSTALLED) != 0);
  }
  // The first line is selected only when there are lines and none is selected yet.
  if (CheckListBox_Vistles->Count() > 0 && CheckListBox_Vistles->Selected() < 0) {
    CheckListBox_Vistles->SetSelected(0);
  }
  // Every line not installed starts ticked and every installed one starts unticked, so everything
  // missing is offered by default.
  for (std::size_t line = 0; line < installed.size(); ++line) {
    CheckListBox_Vistles->SetChecked(static_cast<int>(line), !installed[line]);
  }
  UpdateDownloadButton();
}

// The button is enabled only while at least one line is ticked, so an empty list disables it.
void TForm_Download::UpdateDownloadButton() {
  bool anyTicked = false;
  for (int line = 0; line < CheckListBox_Vistles->Count(); ++line) {
    anyTicked = anyTicked || CheckListBox_Vistles->Checked(line);
  }
  Button_Download->SetEnabled(anyTicked);
}

void TForm_Download::CheckListBox_VistlesDrawItem(int line, bool selected,
                                                  platform::CheckListLine& look) {
  // Selected lines and lines outside the map keep the list box's own look.
  if (selected || line < 0 || static_cast<std::size_t>(line) >= linePositions_.size()) return;
  RecordPtr record = manager_.GetListRecord(list_, linePositions_[line]);
  StyleRecordLine(record ? record->data.flags : 0, look);
}

// A ticked line is marked scheduled and loses its installed mark. An unticked line loses only its
// scheduled mark. Only records whose flags changed are written.
void TForm_Download::StoreChoices() {
  for (std::size_t line = 0; line < linePositions_.size(); ++line) {
    RecordPtr record = manager_.GetListRecord(list_, linePositions_[line]);
    if (!record) continue;
    const std::uint32_t before = record->data.flags;
    if (CheckListBox_Vistles->Checked(static_cast<int>(line))) {
      record->data.flags = (before & ~FLAG_INSTALLED) | FLAG_SCHEDULED;
    } else {
      record->data.flags = before & ~FLAG_SCHEDULED;
    }
    if (record->data.flags != before) StoreRecordFlags(manager_, *record);
  }
  // Interleaved records are never shown, but they are scheduled on their own when they are
  // available and either not installed or older than the latest version. For example, installed
  // version 3 with latest version 4 gets scheduled.
  for (std::size_t i = 0; i < list_.size(); ++i) {
    RecordPtr record = manager_.GetListRecord(list_, i);
    if (!record || record->data.kind != KIND_INTERLEAVED) continue;
    const std::uint32_t before = record->data.flags;
    const bool outdated = !(before & FLAG_INSTALLED) ||
                          record->data.installedVersion < record->data.latestVersion;
    if (!(before & FLAG_AVAILABLE) || !outdated) continue;
    record->data.flags = (before & ~FLAG_INSTALLED) | FLAG_SCHEDULED;
    if (record->data.flags != before) StoreRecordFlags(manager_, *record);
  }
  // The ops file is saved once after all flags are set, and then the notify window is told.
  manager_.SaveOps();
  if (notifyWindow_) notifyWindow_->Post(platform::kNotifyDownloadsChanged, 0);
}

void TForm_Download::Button_DownloadClick() {
  StoreChoices();
  // When no download starts, the choices are still stored, but no progress form appears.
  if (!manager_.StartDownloads(&window_->Notifications())) return;
  progress_ = std::make_unique<TForm_DownloadProgress>(window_.get(), window_.get());
  SetDownloadProgress(progress_.get());
  progress_->Show();
  progress_->SetProcessText("Downloading files...");
  // The dialog stays disabled while the transfer runs; the timer polls the progress in the
  // meantime.
  window_->SetEnabled(false);
  Timer_Progress->SetEnabled(true);
}

void TForm_Download::Timer_ProgressTimer() {
  // The progress form is updated only while a transfer exists. The list is redrawn whenever the
  // manager reports a change.
  if (progress_ && manager_.HasTransfer()) ShowTransferProgress(manager_, *progress_);
  if (manager_.WasChanged()) {
    CheckListBox_Vistles->Redraw();
    if (notifyWindow_) notifyWindow_->Post(platform::kNotifyDownloadsChanged, 0);
  }
}

void TForm_Download::OnNotify(int code, std::intptr_t arg) {
  if (code == platform::kNotifyTransferDone) {
    OnTransferFinished(static_cast<std::int32_t>(arg));
  } else if (code == platform::kNotifyCancelConfirmed && manager_.HasTransfer()) {
    // A confirmed cancel is passed on only while a transfer runs.
    manager_.CancelTransfer();
  }
}

void TForm_Download::OnTransferFinished(std::int32_t result) {
  // When FinishTransfer returns false, the progress form, the timer and the disabled dialog are
  // left as they are.
  if (!FinishTransfer(manager_, result, window_.get())) return;
  EndProgress();
  Timer_Progress->SetEnabled(false);
  window_->SetEnabled(true);
  // The list is rebuilt so that newly installed items show as installed and unticked.
  BuildList();
}

void TForm_Download::EndProgress() {
  if (!progress_) return;
  // The published pointer is cleared only when it still points at this dialog's form.
  if (GetDownloadProgress() == progress_.get()) SetDownloadProgress(nullptr);
  progress_.reset();
}

void TForm_Download::Button_ViewLogClick() {
  ViewDownloadLog(settings_.logFile, window_.get());
}

void TForm_Download::Button_ClearLogClick() {
  const int answer = platform::GetMessageBoxes().Show(
      window_.get(), "", "Are you sure you want delete the download log?",
      platform::MessageIcon::Question, platform::MessageButtons::YesNo);
  // A log that cannot be deleted stays as it is; nothing is lost by that.
  if (answer == platform::kIdYes) ::unlink(settings_.logFile.c_str());
}

// Closing is always allowed, and the ticks are stored on the way out.
bool TForm_Download::FormClose() {
  try {
    StoreChoices();
  } catch (...) {
    // The dialog closes whatever went wrong while storing.
  }
  return true;
}
