#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/vistle_manager.h"
#include "imaging/image.h"
#include "platform/button.h"
#include "platform/check_box.h"
#include "platform/check_list_box.h"
#include "platform/label.h"
#include "platform/paint_box.h"
#include "platform/panel.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "settings/ui/radio_group.h"
#include "update/ui/download_progress.h"
#include "update/ui/form_help.h"

// The general content-settings dialog: the module list with its preview, the sound choice,
// automatic downloads, fetching new content now behind a progress window and then the download
// dialog, and the download log. The product's dialog derives from it and hides the list part.
class TForm_Settings {
 public:
  // `saverPakPath` is the pak the dialog's branding comes from (the program file itself).
  TForm_Settings(cVistleManager& manager, cVistleSettings& settings, std::string saverPakPath);
  virtual ~TForm_Settings();
  TForm_Settings(const TForm_Settings&) = delete;
  TForm_Settings& operator=(const TForm_Settings&) = delete;

  void Show() { window_->SetVisible(true); }
  platform::Window& Form() { return *window_; }

  virtual void Initialise();
  virtual void SetUpHelp();
  virtual void LoadControls(bool withList);
  virtual void FillList();
  virtual void OnNotify(int code, std::intptr_t arg);
  virtual void OnTransferFinished(std::int32_t result);
  virtual void CancelTransfer();
  virtual void RefreshList();
  virtual void ApplyChanges();
  virtual void UpdatePreview();

  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<platform::Panel> PaneBack;
  std::unique_ptr<platform::Label> Label_Vistles;
  std::unique_ptr<platform::CheckListBox> CheckListBox_Vistles;
  std::unique_ptr<platform::Panel> Panel_Preview;
  std::unique_ptr<platform::PaintBox> PaintBox_Preview;
  std::unique_ptr<platform::CheckBox> CheckBox_Preview;
  std::unique_ptr<cRadioGroup> RadioGroup_Sound;
  std::unique_ptr<platform::Panel> GroupBox_Download;
  std::unique_ptr<platform::Label> Label_GroupBoxDownload;
  std::unique_ptr<platform::CheckBox> CheckBox_AutoDownload;
  std::unique_ptr<platform::Button> Button_GetNewVistles;
  std::unique_ptr<platform::Button> Button_DownloadLog;
  std::unique_ptr<platform::Panel> Panel2;
  std::unique_ptr<platform::Button> Button_OK;
  std::unique_ptr<platform::Button> Button_Cancel;
  std::unique_ptr<platform::Button> Button_About;
  std::unique_ptr<platform::Timer> UpdateTimer;

 protected:
  // The first close request releases what the dialog holds and ends the program.
  virtual bool FormClose();
  void Button_OKClick();
  void Button_CancelClick();
  void Button_GetNewVistlesClick();
  void Button_DownloadLogClick();
  void Button_AboutClick();
  void UpdateTimerTimer();
  void CheckListBox_VistlesClick();
  void CheckListBox_VistlesDrawItem(int line, bool selected, platform::CheckListLine& look);
  void CheckBox_PreviewClick();
  void PaintBox_PreviewPaint(platform::PaintSurface& surface);
  // The cycle is over: the progress window goes and the dialog is usable again.
  void EndProgress();
  // Whether a record of the module list can be fetched (new or newer than the installed one).
  bool HasContentToDownload();
  void FreeModuleList();

  cVistleManager& manager_;
  cVistleSettings& settings_;
  std::string saverPakPath_;
  RecordList moduleList;
  bool hasModuleList_ = false;
  bool closed = false;
  cImage previewImage;
  std::vector<std::size_t> linePositions_;  // each list line's position in moduleList
  std::vector<std::uint32_t> lineFlags_;    // each list line's record flags when filled
  std::unique_ptr<TForm_DownloadProgress> progress_;
  std::unique_ptr<cFormHelp> help_;

 private:
  void CreateListPart();
  void CreateDownloadPart();
  void CreateButtons();
};
