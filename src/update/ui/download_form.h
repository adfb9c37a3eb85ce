#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/vistle_manager.h"
#include "platform/button.h"
#include "platform/check_list_box.h"
#include "platform/label.h"
#include "platform/panel.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "update/ui/download_progress.h"
#include "update/ui/form_help.h"

// The download dialog: one line per module the server offers (interleaved ones excepted), ticked
// to fetch; Download stores the choices and fetches them behind a progress window; the download
// log can be viewed and cleared. Closing stores the choices too.
class TForm_Download {
 public:
  // `list` (a ListRecords result, not owned) must outlive the dialog; `notifyWindow` (may be
  // null) hears kNotifyDownloadsChanged whenever records changed.
  TForm_Download(platform::Window* owner, cVistleManager& manager, cVistleSettings& settings,
                 const RecordList& list, platform::NotifyTarget* notifyWindow);
  ~TForm_Download();
  TForm_Download(const TForm_Download&) = delete;
  TForm_Download& operator=(const TForm_Download&) = delete;

  int ShowModal() { return window_->ShowModal(); }
  void BuildList();
  void UpdateDownloadButton();
  void StoreChoices();
  void OnTransferFinished(std::int32_t result);
  platform::Window& Form() { return *window_; }

  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<platform::Panel> Panel1;
  std::unique_ptr<platform::Label> Label1;
  std::unique_ptr<platform::CheckListBox> CheckListBox_Vistles;
  std::unique_ptr<platform::Panel> Panel2;
  std::unique_ptr<platform::Button> Button_Download;
  std::unique_ptr<platform::Button> Button_ViewLog;
  std::unique_ptr<platform::Button> Button_ClearLog;
  std::unique_ptr<platform::Button> Button_Close;
  std::unique_ptr<platform::Timer> Timer_Progress;

 private:
  void CreateControls(platform::Window* owner);
  void SetUpHelp();
  void CheckListBox_VistlesDrawItem(int line, bool selected, platform::CheckListLine& look);
  void Button_DownloadClick();
  void Button_ViewLogClick();
  void Button_ClearLogClick();
  void Timer_ProgressTimer();
  void OnNotify(int code, std::intptr_t arg);
  bool FormClose();
  // Destroys the progress window and clears the process-wide reference to it.
  void EndProgress();

  cVistleManager& manager_;
  cVistleSettings& settings_;
  const RecordList& list_;
  platform::NotifyTarget* notifyWindow_;
  std::vector<std::size_t> linePositions_;  // each line's position in list_
  std::unique_ptr<TForm_DownloadProgress> progress_;
  std::unique_ptr<cFormHelp> help_;
};
