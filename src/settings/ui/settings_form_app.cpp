// The product's settings dialog: branding, birthday and sign, updates and the download log.
#include "settings/ui/settings_form_app.h"

#include "foundation/browser.h"
#include "foundation/errors.h"
#include "foundation/file_finder.h"
#include "pak/pak_saver.h"
#include "platform/toolkit.h"
#include "settings/ui/birthday_sign.h"
#include "settings/ui/last_updated.h"

namespace {

// The logo strip starts 128 high, and Panel2 takes the remaining 216−128 = 88. FitToLogo later
// resizes both.
constexpr int kClientWidth = 402, kClientHeight = 216, kLogoHeight = 128;
// FitToLogo uses the minimums when there is a picture and the plain size when there is none.
constexpr int kMinWidth = 200, kMinHeight = 205, kPlainWidth = 410, kPlainHeight = 205;
constexpr platform::Rgb kButtonFace = 0xF0F0F0, kAppWorkspace = 0xABABAB;

// Numbers(1, 3) gives "1", "2", "3", and the result is empty when from is greater than to.
std::vector<std::string> Numbers(int from, int to) {
  std::vector<std::string> items;
  for (int n = from; n <= to; ++n) items.push_back(std::to_string(n));
  return items;
}

std::unique_ptr<platform::ComboBox> MakeComboBox(platform::Control& parent,
                                                 const platform::Rect& bounds,
                                                 const std::vector<std::string>& items) {
  auto box = platform::GetToolkit().CreateComboBox(parent, bounds);
  box->SetItems(items);
  return box;
}

std::unique_ptr<platform::Label> MakeLabel(platform::Control& parent, const platform::Rect& bounds,
                                           const std::string& text) {
  auto label = platform::GetToolkit().CreateLabel(parent, bounds);
  label->SetText(text);
  return label;
}

}  // namespace

// The base class first builds the full dialog. This constructor then hides the list part, adds the
// logo and its own controls, moves OK and Cancel, and hides About. Initialise comes last so the
// overrides of SetUpHelp and LoadControls find every control in place.
TForm_Settings_App::TForm_Settings_App(cVistleManager& manager, cVistleSettings_App& settings,
                                       const std::string& saverPakPath)
    : TForm_Settings(manager, settings, saverPakPath), appSettings_(settings) {
  window_->SetTitle("Settings");
  platform::Rect bounds = window_->Bounds();
  window_->SetBounds({bounds.left, bounds.top, kClientWidth, kClientHeight});
  HideListPart();
  platform::Toolkit& toolkit = platform::GetToolkit();
  Panel_Back2 = toolkit.CreatePanel(*window_, {0, 0, kClientWidth, kLogoHeight});
  PaintBox_Logo = toolkit.CreatePaintBox(*Panel_Back2, {0, 0, kClientWidth, kLogoHeight});
  PaintBox_Logo->SetBackground(kButtonFace);
  PaintBox_Logo->SetPaintHandler([this](platform::PaintSurface& s) { PaintBox_LogoPaint(s); });
  Panel2->SetBounds({0, kLogoHeight, kClientWidth, kClientHeight - kLogoHeight});
  CreateBirthdayControls();
  CreateUpdateControls();
  Button_OK->SetBounds({215, 58, 81, 25});
  Button_Cancel->SetBounds({305, 58, 81, 25});
  Button_About->SetEnabled(false);
  Button_About->SetVisible(false);
  Initialise();
}

TForm_Settings_App::~TForm_Settings_App() = default;

void TForm_Settings_App::HideListPart() {
  // The panel keeps its size but is moved and hidden, together with the list inside it.
  PaneBack->SetBounds({24, 276, PaneBack->Bounds().width, PaneBack->Bounds().height});
  PaneBack->SetEnabled(false);
  PaneBack->SetVisible(false);
  CheckListBox_Vistles->SetEnabled(false);
  CheckListBox_Vistles->SetVisible(false);
}

void TForm_Settings_App::CreateBirthdayControls() {
  Label_Birthday = MakeLabel(*Panel2, {16, 12, 50, 13}, "Birthday:");
  BirthMonth = MakeComboBox(*Panel2, {68, 8, 105, 21},
                            std::vector<std::string>(kMonthNames.begin(), kMonthNames.end()));
  BirthMonth->SetChangeHandler([this] { BirthMonthChange(); });
  // The day list starts with 31 entries, and BirthMonthChange trims it to the chosen month.
  BirthDay = MakeComboBox(*Panel2, {184, 8, 45, 21}, Numbers(1, 31));
  BirthDay->SetChangeHandler([this] { BirthDayChange(); });
  Label_Sign = MakeLabel(*Panel2, {264, 12, 27, 13}, "Sign:");
  Sign = MakeComboBox(*Panel2, {292, 8, 89, 21},
                      std::vector<std::string>(kSignNames.begin(), kSignNames.end()));
}

void TForm_Settings_App::CreateUpdateControls() {
  platform::Toolkit& toolkit = platform::GetToolkit();
  CheckBox_AutoUpdate = toolkit.CreateCheckBox(*Panel2, {17, 36, 135, 17});
  CheckBox_AutoUpdate->SetCaption("Automatically Update");
  // The line sits on the workspace colour in the button-face colour.
  Panel_LastUpdated = toolkit.CreatePanel(*Panel2, {156, 36, 229, 17});
  Panel_LastUpdated->SetBackground(kAppWorkspace);
  // This text stays whenever ShowLastUpdated finds no index or no convertible time.
  Label_LastUpdated = MakeLabel(*Panel_LastUpdated, {4, 1, 225, 15}, "Last updated: unkown");
  Label_LastUpdated->SetStyle({kButtonFace, false});
  Button_UpdateNow = toolkit.CreateButton(*Panel2, {17, 58, 89, 25});
  Button_UpdateNow->SetCaption("Update Now...");
  // Update Now and View Log reuse the base handlers, so the same progress cycle and log viewer
  // apply here.
  Button_UpdateNow->SetClickHandler([this] { Button_GetNewVistlesClick(); });
  Button_ViewLog = toolkit.CreateButton(*Panel2, {113, 58, 75, 25});
  Button_ViewLog->SetCaption("View Log...");
  Button_ViewLog->SetClickHandler([this] { Button_DownloadLogClick(); });
}

void TForm_Settings_App::SetUpHelp() {
  TForm_Settings::SetUpHelp();
  help_->SetContext(*Button_UpdateNow, 2, {Panel2.get()});
  help_->SetContext(*CheckBox_AutoUpdate, 4, {Panel2.get()});
  help_->SetContext(*Button_ViewLog, 5, {Panel2.get()});
}

// withList is ignored and no module list is loaded. Branding is loaded before FitToLogo because
// the window's size depends on the logo picture.
void TForm_Settings_App::LoadControls(bool) {
  BirthMonth->SetSelected(appSettings_.birthMonth);
  BirthDay->SetSelected(appSettings_.birthDay);
  Sign->SetSelected(appSettings_.sign);
  CheckBox_AutoUpdate->SetChecked(appSettings_.syncMethod == 0);
  LoadBranding();
  FitToLogo();
  ShowLastUpdated();
  UpdateViewLogButton();
}

void TForm_Settings_App::LoadBranding() {
  try {
    cPakFile_Saver pak(saverPakPath_, true);
    cPakSettingsFXS branding(&pak, true);
    window_->SetTitle(branding.Caption().str());
    const platform::Rect logo = PaintBox_Logo->Bounds();
    // Only link slots with a target get a hand-pointer label. Each label is placed at the link's
    // rectangle offset by the logo's position, so a rectangle of {10,20,110,40} becomes left 10,
    // top 20, width 100 and height 20. A click passes the slot's index to LinkClick.
    for (int i = 0; i < PAK_LINKS; ++i) {
      linkTargets[i] = branding.LinkTarget(i).str();
      if (linkTargets[i].empty()) continue;
      const PakRect r = branding.Record().links[i].rect;
      auto label = MakeLabel(*Panel_Back2,
                             {r.left + logo.left, r.top + logo.top, r.right - r.left,
                              r.bottom - r.top},
                             branding.LinkCaption(i).str());
      label->SetPointer(platform::PointerShape::Hand);
      label->SetClickHandler([this, i] { LinkClick(i); });
      linkLabels.push_back(std::move(label));
    }
    // If this or an earlier step throws, the title and any links already made stay in place.
    branding.LoadPicture(ImageLoaderFor(logoImage), UserCacheFolder());
  } catch (...) {
    // A program without branding keeps the design caption, no links and no picture.
  }
}

// The window becomes the picture's size plus the part of the window outside the logo box, but no
// smaller than the minimums. From 402×216 with a 402×128 logo, the extra is 0 wide and 88 high, so
// a 300×150 picture gives width max(200, 300) = 300 and height max(205, 238) = 238. The logo strip
// is then 238−88 = 150 high, and the window is centred again.
void TForm_Settings_App::FitToLogo() {
  platform::Rect bounds = window_->Bounds();
  const platform::Rect logo = PaintBox_Logo->Bounds();
  const int w = logoImage.pixels ? logoImage.header.biWidth : 0;
  const int h = logoImage.pixels ? std::abs(logoImage.header.biHeight) : 0;
  if (w > 0 && h > 0) {
    bounds.width = std::max(kMinWidth, w + (bounds.width - logo.width));
    bounds.height = std::max(kMinHeight, h + (bounds.height - logo.height));
  } else {
    bounds.width = kPlainWidth;
    bounds.height = kPlainHeight;
  }
  // The picture keeps the top; the controls below it move with its bottom edge.
  const int logoHeight = bounds.height - Panel2->Bounds().height;
  Panel_Back2->SetBounds({0, 0, bounds.width, logoHeight});
  PaintBox_Logo->SetBounds({0, 0, bounds.width, logoHeight});
  Panel2->SetBounds({0, logoHeight, bounds.width, Panel2->Bounds().height});
  const platform::Size screen = platform::GetToolkit().GetScreen().MonitorSize();
  bounds.left = (screen.width - bounds.width) / 2;
  bounds.top = (screen.height - bounds.height) / 2;
  window_->SetBounds(bounds);
}

// Without a picture, the whole box is filled with the button-face colour.
void TForm_Settings_App::PaintBox_LogoPaint(platform::PaintSurface& surface) {
  if (logoImage.pixels) {
    logoImage.Draw(surface, 0, 0);
  } else {
    const platform::Rect box = PaintBox_Logo->Bounds();
    surface.FillRect({0, 0, box.width, box.height}, kButtonFace);
  }
}

// `tag` is the link slot index given by LoadBranding. A nonzero result is reported together with
// the target.
void TForm_Settings_App::LinkClick(int tag) {
  const std::string& target = linkTargets[tag];
  const std::uint32_t result = OpenInBrowser(target);
  if (result != 0) {
    ReportErrorCode(window_.get(), result,
                    "An error occurred while opening web site in default browser. Your "
                    "computer may not be configured for Internet access.",
                    target.c_str());
  }
}

// Without an index, or on any exception, the label keeps what it said.
void TForm_Settings_App::ShowLastUpdated() {
  try {
    cPakOps* index = manager_.GetIndex();
    if (!index) return;
    const std::string text = LastUpdatedText(index->GetOps().Record().lastSync);
    if (!text.empty()) Label_LastUpdated->SetText(text);
  } catch (...) {
    // The line keeps what it said.
  }
}

void TForm_Settings_App::UpdateViewLogButton() {
  Button_ViewLog->SetEnabled(FileExists(settings_.logFile));
}

// SignOfBirthday copes with -1 from a combo box that has nothing chosen.
void TForm_Settings_App::SelectSignFromBirthday() {
  Sign->SetSelected(SignOfBirthday(BirthMonth->Selected(), BirthDay->Selected()));
}

// The sign is worked out before the day list is rebuilt. If day index 30 (the 31st) was chosen and
// the month changes to one of 30 days, 30 < 30 fails and no day stays selected. February always
// keeps 29 entries.
void TForm_Settings_App::BirthMonthChange() {
  SelectSignFromBirthday();
  const int days = DaysInMonth(BirthMonth->Selected());
  const int chosen = BirthDay->Selected();
  BirthDay->SetItems(Numbers(1, days));
  // A day the month lacks was removed with its entry, so nothing stays chosen.
  BirthDay->SetSelected(chosen < days ? chosen : -1);
}

void TForm_Settings_App::BirthDayChange() {
  SelectSignFromBirthday();
}

// The base ApplyChanges is not called, so only these fields are saved and no module flags are
// touched.
void TForm_Settings_App::ApplyChanges() {
  appSettings_.birthMonth = BirthMonth->Selected();
  appSettings_.birthDay = BirthDay->Selected();
  appSettings_.sign = Sign->Selected();
  appSettings_.syncMethod = CheckBox_AutoUpdate->Checked() ? 0 : 2;
  appSettings_.Save();
}

// After a transfer, the log may now exist and the last sync time may have changed, so both are
// refreshed.
void TForm_Settings_App::OnTransferFinished(std::int32_t result) {
  TForm_Settings::OnTransferFinished(result);
  UpdateViewLogButton();
  ShowLastUpdated();
}

// firstClose is read before the base sets closed, so the logo is freed only on the first close.
bool TForm_Settings_App::FormClose() {
  const bool firstClose = !closed;
  const bool result = TForm_Settings::FormClose();
  if (firstClose) logoImage.FreeBits();
  return result;
}

// Run returns once FormClose quits the application, and the dialog is destroyed when this function
// returns.
void RunSettingsDialog(cVistleManager& manager, cVistleSettings_App& settings,
                       const std::string& saverPakPath) {
  TForm_Settings_App dialog(manager, settings, saverPakPath);
  dialog.Show();
  platform::GetToolkit().App().Run();
}
