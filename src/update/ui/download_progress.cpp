// The download-progress window and the process-wide reference to it.
#include "update/ui/download_progress.h"

#include "platform/message_box.h"
#include "platform/notify.h"
#include "platform/toolkit.h"

namespace {

// Client size of the window; the button panel takes the bottom 41 pixels and the status pane gets
// the remaining 89 (130 − 41).
constexpr int kClientWidth = 377, kClientHeight = 130, kButtonPanelHeight = 41;
// Only SetDownloadProgress writes this; the constructor does not register the new window, so the
// form that creates it has to.
TForm_DownloadProgress* currentProgress = nullptr;

}  // namespace

TForm_DownloadProgress* GetDownloadProgress() {
  return currentProgress;
}

void SetDownloadProgress(TForm_DownloadProgress* progress) {
  currentProgress = progress;
}

TForm_DownloadProgress::TForm_DownloadProgress(platform::Window* owner,
                                               platform::Window* notifyForm)
    : notifyForm_(notifyForm) {
  platform::Toolkit& toolkit = platform::GetToolkit();
  window_ = toolkit.CreateWindow(owner, platform::WindowBorder::Dialog);
  window_->SetTitle("Vistle Download Progress");
  const platform::Size screen = toolkit.GetScreen().MonitorSize();
  // Centres the window on the monitor with integer division; on a 1920×1080 screen left is (1920 −
  // 377) / 2 = 771 and top is (1080 − 130) / 2 = 475.
  window_->SetBounds({(screen.width - kClientWidth) / 2, (screen.height - kClientHeight) / 2,
                      kClientWidth, kClientHeight});
  PaneStatus = toolkit.CreatePanel(*window_, {0, 0, kClientWidth,
                                              kClientHeight - kButtonPanelHeight});
  TxtProcess = toolkit.CreateLabel(*PaneStatus, {40, 16, 313, 17});
  TxtActivity = toolkit.CreateLabel(*PaneStatus, {40, 40, 313, 17});
  BarProgress = toolkit.CreateProgressBar(*PaneStatus, {40, 64, 313, 16});
  // This 0–100 range is only the starting one; ShowTransferProgress replaces it with the manager's
  // maximum on each refresh.
  BarProgress->SetRange(0, 100);
  Panel1 = toolkit.CreatePanel(
      *window_, {0, kClientHeight - kButtonPanelHeight, kClientWidth, kButtonPanelHeight});
  BtnCancel = toolkit.CreateButton(*Panel1, {151, 8, 75, 25});
  BtnCancel->SetCaption("&Cancel");
  BtnCancel->SetDefault(true);
  BtnCancel->SetClickHandler([this] { BtnCancelClick(); });
  // Every close attempt, including the one BtnCancelClick makes, goes through FormClose, which can
  // veto it.
  window_->SetCloseHandler([this] { return FormClose(); });
  SetProcessText("");
  SetActivityText("");
}

TForm_DownloadProgress::~TForm_DownloadProgress() {
  // Hides the window directly instead of closing it, so no confirmation question appears, and
  // FormHide still re-enables the notify form.
  if (window_->Visible()) {
    window_->SetVisible(false);
    FormHide();
  }
}

void TForm_DownloadProgress::Show() {
  window_->SetVisible(true);
}

void TForm_DownloadProgress::BtnCancelClick() {
  // Set before the question is asked, so Cancelled stays true even after a No answer.
  cancelled_ = true;
  window_->Close();
}

bool TForm_DownloadProgress::FormClose() {
  // A window that is already hidden closes without asking.
  if (!window_->Visible()) return true;
  const int answer = platform::GetMessageBoxes().Show(
      window_.get(), "", "Are you sure you want to cancel downloading?",
      platform::MessageIcon::Question, platform::MessageButtons::YesNo);
  // Returning false keeps the window open, and nothing is posted.
  if (answer != platform::kIdYes) return false;
  // The form is only told through a posted notification; this window does not stop the transfer
  // itself.
  if (notifyForm_) notifyForm_->Notifications().Post(platform::kNotifyCancelConfirmed, 0);
  FormHide();
  return true;
}

void TForm_DownloadProgress::FormHide() {
  // Reached from a confirmed close and from the destructor of a visible window.
  if (notifyForm_) notifyForm_->SetEnabled(true);
}
