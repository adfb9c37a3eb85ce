#pragma once
#include <memory>
#include <string>

#include "platform/button.h"
#include "platform/label.h"
#include "platform/panel.h"
#include "platform/progress_bar.h"
#include "platform/window.h"

// The small window shown while an update cycle runs: what is being done, the transfer's status
// and the overall progress, and a Cancel button whose confirmed question posts
// kNotifyCancelConfirmed to the notify form.
class TForm_DownloadProgress {
 public:
  // Hidden until Show; `notifyForm` (not owned, may be null) receives the cancel notification
  // and is enabled again when this window hides.
  TForm_DownloadProgress(platform::Window* owner, platform::Window* notifyForm);
  // Hides the window first.
  ~TForm_DownloadProgress();
  TForm_DownloadProgress(const TForm_DownloadProgress&) = delete;
  TForm_DownloadProgress& operator=(const TForm_DownloadProgress&) = delete;

  void Show();
  void SetProcessText(const std::string& text) { TxtProcess->SetText(text); }
  void SetActivityText(const std::string& text) { TxtActivity->SetText(text); }
  // Whether the user pressed Cancel (it stays set even when the question was answered No).
  bool Cancelled() const { return cancelled_; }
  platform::Window& Form() { return *window_; }

  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<platform::Panel> PaneStatus;
  std::unique_ptr<platform::Label> TxtProcess;
  std::unique_ptr<platform::Label> TxtActivity;
  std::unique_ptr<platform::ProgressBar> BarProgress;
  std::unique_ptr<platform::Panel> Panel1;
  std::unique_ptr<platform::Button> BtnCancel;

 private:
  void BtnCancelClick();
  bool FormClose();
  void FormHide();

  platform::Window* notifyForm_;
  bool cancelled_ = false;
};

// The progress window of the update cycle that runs now, shared by the settings dialog, the
// download dialog and the content window; null when none exists. The form that made it owns it
// and clears this when it destroys it.
TForm_DownloadProgress* GetDownloadProgress();
void SetDownloadProgress(TForm_DownloadProgress* progress);
