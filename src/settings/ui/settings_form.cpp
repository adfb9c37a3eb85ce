// The general content-settings dialog: module list, preview, sound, downloads and the log.
#include "settings/ui/settings_form.h"

#include <exception>

#include "foundation/errors.h"
#include "foundation/paths.h"
#include "pak/pak_file.h"
#include "pak/pak_vistle.h"
#include "platform/message_box.h"
#include "platform/toolkit.h"
#include "settings/ui/about_form.h"
#include "update/ui/download_form.h"
#include "update/ui/transfer_steps.h"

namespace {

// The bottom 39 pixels hold the button panel, and PaneBack takes the rest (327−39 = 288 high).
constexpr int kClientWidth = 421, kClientHeight = 327, kButtonPanelHeight = 39;
constexpr int kFormHelpContext = 9999;

}  // namespace

// The constructor builds the controls but loads no data; Initialise fills them. The update timer
// is created disabled and only runs during a download cycle.
TForm_Settings::TForm_Settings(cVistleManager& manager, cVistleSettings& settings,
                               std::string saverPakPath)
    : manager_(manager), settings_(settings), saverPakPath_(std::move(saverPakPath)) {
  platform::Toolkit& toolkit = platform::GetToolkit();
  window_ = toolkit.CreateWindow(nullptr, platform::WindowBorder::Dialog);
  window_->SetTitle("Vistle");
  const platform::Size screen = toolkit.GetScreen().MonitorSize();
  window_->SetBounds({(screen.width - kClientWidth) / 2, (screen.height - kClientHeight) / 2,
                      kClientWidth, kClientHeight});
  PaneBack = toolkit.CreatePanel(*window_, {0, 0, kClientWidth, kClientHeight - kButtonPanelHeight});
  CreateListPart();
  CreateDownloadPart();
  CreateButtons();
  UpdateTimer = toolkit.CreateTimer();
  UpdateTimer->SetInterval(1000);
  UpdateTimer->SetEnabled(false);
  UpdateTimer->SetHandler([this] { UpdateTimerTimer(); });
  window_->SetCloseHandler([this] { return FormClose(); });
  // Transfer completion and cancel confirmations arrive as notifications posted to this window.
  window_->SetNotifyHandler([this](int code, std::intptr_t arg) { OnNotify(code, arg); });
}

// EndProgress stops the timer and drops the progress window before the module list goes back to
// the manager.
TForm_Settings::~TForm_Settings() {
  EndProgress();
  FreeModuleList();
}

void TForm_Settings::CreateListPart() {
  platform::Toolkit& toolkit = platform::GetToolkit();
  Label_Vistles = toolkit.CreateLabel(*PaneBack, {8, 8, 261, 17});
  Label_Vistles->SetStyle({platform::kBlack, true});
  Label_Vistles->SetText("Available Vistles");
  CheckListBox_Vistles = toolkit.CreateCheckListBox(*PaneBack, {8, 24, 261, 137});
  CheckListBox_Vistles->SetClickHandler([this] { CheckListBox_VistlesClick(); });
  CheckListBox_Vistles->SetDrawHandler(
      [this](int line, bool selected, platform::CheckListLine& look) {
        CheckListBox_VistlesDrawItem(line, selected, look);
      });
  Panel_Preview = toolkit.CreatePanel(*PaneBack, {276, 28, 132, 132});
  PaintBox_Preview = toolkit.CreatePaintBox(*Panel_Preview, {2, 2, 128, 128});
  PaintBox_Preview->SetPaintHandler(
      [this](platform::PaintSurface& surface) { PaintBox_PreviewPaint(surface); });
  // Clicking the preview reloads it from the selected module.
  PaintBox_Preview->SetClickHandler([this] { UpdatePreview(); });
  CheckBox_Preview = toolkit.CreateCheckBox(*PaneBack, {280, 8, 97, 17});
  CheckBox_Preview->SetCaption("Pre&view");
  CheckBox_Preview->SetChecked(true);
  CheckBox_Preview->SetClickHandler([this] { CheckBox_PreviewClick(); });
  // The item order makes index 0, 1 and 2 the values stored in settings_.sound by LoadControls and
  // ApplyChanges.
  RadioGroup_Sound = std::make_unique<cRadioGroup>(
      *PaneBack, platform::Rect{304, 172, 101, 113}, "&Play Sound",
      std::vector<std::string>{"Always", "Once", "Never"});
}

void TForm_Settings::CreateDownloadPart() {
  platform::Toolkit& toolkit = platform::GetToolkit();
  GroupBox_Download = toolkit.CreatePanel(*PaneBack, {8, 172, 289, 113});
  Label_GroupBoxDownload = toolkit.CreateLabel(*GroupBox_Download, {8, 0, 273, 17});
  Label_GroupBoxDownload->SetText("&Download");
  CheckBox_AutoDownload = toolkit.CreateCheckBox(*GroupBox_Download, {12, 32, 265, 17});
  CheckBox_AutoDownload->SetCaption("Automatically download new Vistles");
  Button_GetNewVistles = platform::MakeButton(*GroupBox_Download, {8, 62, 173, 25},
                                    "&Get New Vistles Now...",
                                    [this] { Button_GetNewVistlesClick(); });
  Button_GetNewVistles->SetBold(true);
  Button_DownloadLog = platform::MakeButton(*GroupBox_Download, {188, 62, 93, 25}, "Download Log...",
                                  [this] { Button_DownloadLogClick(); });
}

void TForm_Settings::CreateButtons() {
  Panel2 = platform::GetToolkit().CreatePanel(
      *window_, {0, kClientHeight - kButtonPanelHeight, kClientWidth, kButtonPanelHeight});
  Button_OK = platform::MakeButton(*Panel2, {150, 6, 81, 25}, "&OK", [this] { Button_OKClick(); });
  Button_OK->SetDefault(true);
  Button_Cancel =
      platform::MakeButton(*Panel2, {240, 6, 81, 25}, "&Cancel", [this] { Button_CancelClick(); });
  Button_About =
      platform::MakeButton(*Panel2, {330, 6, 81, 25}, "&About...", [this] { Button_AboutClick(); });
}

// Any download-progress registration is cleared and the timer stopped first. Because SetUpHelp and
// LoadControls are virtual, calling this from a derived constructor's body runs that class's
// overrides. Any exception is shown in an error box rather than passed on.
void TForm_Settings::Initialise() {
  SetDownloadProgress(nullptr);
  UpdateTimer->SetEnabled(false);
  try {
    SetUpHelp();
    LoadControls(true);
  } catch (const std::exception& e) {
    ShowErrorBox(window_.get(), std::string("Error initializing. ") + e.what());
  } catch (...) {
    ShowErrorBox(window_.get(), "Unknown error initializing.");
  }
}

// help_ is created here, so a derived SetUpHelp must call this first before adding its own
// contexts.
void TForm_Settings::SetUpHelp() {
  help_ = std::make_unique<cFormHelp>(*window_);
  help_->SetHelpFile(settings_.helpFile);
  help_->SetFormContext(kFormHelpContext);
  const platform::Control* back = PaneBack.get();
  const platform::Control* group = GroupBox_Download.get();
  help_->SetContext(*CheckListBox_Vistles, 13, {back});
  help_->SetContext(RadioGroup_Sound->Panel(), 6, {back});
  help_->SetContext(*Button_GetNewVistles, 2, {back, group});
  help_->SetContext(*CheckBox_AutoDownload, 4, {back, group});
  help_->SetContext(*Button_DownloadLog, 5, {back, group});
  help_->SetContext(*PaintBox_Preview, 9, {back, Panel_Preview.get()});
  help_->SetContext(*Panel_Preview, 9, {back});
}

void TForm_Settings::LoadControls(bool withList) {
  // The box is checked only for syncMethod 0, and ApplyChanges writes back 0 for checked and 2 for
  // unchecked.
  CheckBox_AutoDownload->SetChecked(settings_.syncMethod == 0);
  RadioGroup_Sound->SetItemIndex(settings_.sound);
  // With withList false, only the settings controls are refreshed and the list stays as it is.
  if (!withList) return;
  // The previous list goes back to the manager before a new one replaces it. hasModuleList_ then
  // records that this list must be freed later.
  FreeModuleList();
  moduleList = manager_.ListRecords(kAllChannels, KIND_REGULAR, 0xFFFFFFFF, FLAG_DELETED, false,
                                    false, false);
  hasModuleList_ = true;
  FillList();
  // Shows the preview for whichever line FillList left selected.
  CheckListBox_VistlesClick();
}

void TForm_Settings::FillList() {
  CheckListBox_Vistles->Clear();
  linePositions_.clear();
  lineFlags_.clear();
  for (std::size_t i = 0; hasModuleList_ && i < moduleList.size(); ++i) {
    RecordPtr record = manager_.GetListRecord(moduleList, i);
    if (!record) continue;
    const std::uint32_t flags = record->data.flags;
    std::string text = record->name.str();
    // Only records that are not installed get a status suffix, and "scheduled" wins over
    // "available".
    if (!(flags & FLAG_INSTALLED)) {
      text += (flags & FLAG_SCHEDULED)   ? "........[scheduled for download]"
              : (flags & FLAG_AVAILABLE) ? "........[available for download]"
                                         : "........[not available]";
    }
    CheckListBox_Vistles->AddLine(text);
    // The line's check mark mirrors FLAG_ENABLED, and ApplyChanges reads it back line by line.
    CheckListBox_Vistles->SetChecked(CheckListBox_Vistles->Count() - 1, flags & FLAG_ENABLED);
    linePositions_.push_back(i);
    lineFlags_.push_back(flags);
  }
  // The first line is selected when none is, so the preview has a module to show.
  if (CheckListBox_Vistles->Count() > 0 && CheckListBox_Vistles->Selected() < 0) {
    CheckListBox_Vistles->SetSelected(0);
  }
}

// Selected lines keep the list's own look. Only unselected lines within lineFlags_ are styled by
// their flags.
void TForm_Settings::CheckListBox_VistlesDrawItem(int line, bool selected,
                                                  platform::CheckListLine& look) {
  if (selected || line < 0 || static_cast<std::size_t>(line) >= lineFlags_.size()) return;
  StyleRecordLine(lineFlags_[line], look);
}

void TForm_Settings::OnNotify(int code, std::intptr_t arg) {
  if (code == platform::kNotifyTransferDone) {
    OnTransferFinished(static_cast<std::int32_t>(arg));
  } else if (code == platform::kNotifyCancelConfirmed) {
    CancelTransfer();
  }
}

// The order is: show the progress window, disable the dialog, start the timer, then start the
// transfer. The end of the transfer arrives later as a notification to OnNotify, which calls
// OnTransferFinished. A sync method of 2 is passed on as 2; every other method is passed as 0.
void TForm_Settings::Button_GetNewVistlesClick() {
  progress_ = std::make_unique<TForm_DownloadProgress>(window_.get(), window_.get());
  SetDownloadProgress(progress_.get());
  progress_->Show();
  progress_->SetProcessText("Downloading files...");
  window_->SetEnabled(false);
  UpdateTimer->SetEnabled(true);
  try {
    manager_.StartUpdate(&window_->Notifications(), settings_.syncMethod == 2 ? 2 : 0);
  } catch (const std::exception& e) {
    // No transfer started, so no notification will come: the dialog must not stay disabled.
    EndProgress();
    ShowErrorBox(window_.get(), "Error downloading " + manager_.GetTransferItem() + ". " +
                                    e.what());
  }
}

// Runs every second while a transfer is in progress. It refills the list whenever the manager
// reports a change.
void TForm_Settings::UpdateTimerTimer() {
  if (progress_) ShowTransferProgress(manager_, *progress_);
  if (manager_.WasChanged()) RefreshList();
}

// When FinishTransfer returns false, the progress cycle is left running. Otherwise the list is
// rebuilt with -1 as the kind, rather than KIND_REGULAR as in LoadControls. A message appears when
// nothing is new, and the download dialog then runs modally over the fresh list.
void TForm_Settings::OnTransferFinished(std::int32_t result) {
  if (!FinishTransfer(manager_, result, window_.get())) return;
  EndProgress();
  FreeModuleList();
  moduleList =
      manager_.ListRecords(kAllChannels, -1, 0xFFFFFFFF, FLAG_DELETED, false, false, false);
  hasModuleList_ = true;
  FillList();
  if (!HasContentToDownload()) {
    platform::GetMessageBoxes().Show(window_.get(), "", settings_.noNewContentText,
                                     platform::MessageIcon::Information);
  }
  TForm_Download download(window_.get(), manager_, settings_, moduleList,
                          &window_->Notifications());
  download.ShowModal();
}

// Records that are null or not available are skipped. A record counts when it is not installed, or
// when for example installed version 3 is below latest version 4.
bool TForm_Settings::HasContentToDownload() {
  for (std::size_t i = 0; i < moduleList.size(); ++i) {
    RecordPtr record = manager_.GetListRecord(moduleList, i);
    if (!record || !(record->data.flags & FLAG_AVAILABLE)) continue;
    if (!(record->data.flags & FLAG_INSTALLED) ||
        record->data.installedVersion < record->data.latestVersion) {
      return true;
    }
  }
  return false;
}

// A second call finds progress_ empty and only stops the timer and enables the window again. The
// global progress registration is cleared only while it still points at this dialog's window.
void TForm_Settings::EndProgress() {
  UpdateTimer->SetEnabled(false);
  if (progress_) {
    if (GetDownloadProgress() == progress_.get()) SetDownloadProgress(nullptr);
    progress_.reset();
  }
  window_->SetEnabled(true);
}

void TForm_Settings::CancelTransfer() {
  manager_.CancelTransfer();
}

void TForm_Settings::RefreshList() {
  FillList();
}

// The sound is stored only when the group is visible and a choice is made. Each line's record is
// stored only when its enabled flag actually changed, and the operations are saved once at the
// end.
void TForm_Settings::ApplyChanges() {
  settings_.syncMethod = CheckBox_AutoDownload->Checked() ? 0 : 2;
  if (RadioGroup_Sound->Panel().Visible() && RadioGroup_Sound->ItemIndex() >= 0) {
    settings_.sound = static_cast<std::uint8_t>(RadioGroup_Sound->ItemIndex());
  }
  settings_.Save();
  for (std::size_t line = 0; line < linePositions_.size(); ++line) {
    RecordPtr record = manager_.GetListRecord(moduleList, linePositions_[line]);
    if (!record) continue;
    const std::uint32_t before = record->data.flags;
    if (CheckListBox_Vistles->Checked(static_cast<int>(line))) {
      record->data.flags |= FLAG_ENABLED;
    } else {
      record->data.flags &= ~FLAG_ENABLED;
    }
    if (record->data.flags != before) StoreRecordFlags(manager_, *record);
  }
  manager_.SaveOps();
}

// The old picture is freed first, so an unchecked box, no selection or any failure all leave an
// empty preview. Only bare file names are joined with vistleDir. The paint box is repainted in
// every case.
void TForm_Settings::UpdatePreview() {
  previewImage.FreeBits();
  const int line = CheckListBox_Vistles->Selected();
  if (CheckBox_Preview->Checked() && line >= 0 &&
      static_cast<std::size_t>(line) < linePositions_.size()) {
    try {
      RecordPtr record = manager_.GetListRecord(moduleList, linePositions_[line]);
      if (record && IsBareFileName(record->fileName.str())) {
        cPakFile pak(JoinPath(settings_.vistleDir, record->fileName.str()), true);
        cPakVistle module(&pak, true);
        module.DrawPicture(ImageLoaderFor(previewImage));
        const platform::Rect box = PaintBox_Preview->Bounds();
        previewImage.FitInto(box.width, box.height);
      }
    } catch (...) {
      // A module without a readable picture shows none.
      previewImage.FreeBits();
    }
  }
  PaintBox_Preview->Invalidate();
}

void TForm_Settings::PaintBox_PreviewPaint(platform::PaintSurface& surface) {
  if (previewImage.pixels) previewImage.Draw(surface, 0, 0);
}

void TForm_Settings::CheckListBox_VistlesClick() {
  UpdatePreview();
}

void TForm_Settings::CheckBox_PreviewClick() {
  UpdatePreview();
}

// OK applies the changes and Cancel does not; both close through FormClose, which ends the
// program.
void TForm_Settings::Button_OKClick() {
  ApplyChanges();
  window_->Close();
}

void TForm_Settings::Button_CancelClick() {
  window_->Close();
}

void TForm_Settings::Button_DownloadLogClick() {
  ViewDownloadLog(settings_.logFile, window_.get());
}

void TForm_Settings::Button_AboutClick() {
  TForm_About about(window_.get(), saverPakPath_);
  about.ShowModal();
}

// The hasModuleList_ guard lets the destructor, FormClose and reloads all call this without
// freeing the same list twice.
void TForm_Settings::FreeModuleList() {
  if (!hasModuleList_) return;
  manager_.FreeList(moduleList);
  hasModuleList_ = false;
}

// The closed flag makes every later close request return at once. Quitting the application ends
// the loop started in RunSettingsDialog.
bool TForm_Settings::FormClose() {
  if (closed) return true;
  closed = true;
  try {
    FreeModuleList();
    previewImage.FreeBits();
  } catch (...) {
    // Nothing held here is worth keeping the program alive for.
  }
  platform::GetToolkit().App().Quit();
  return true;
}
