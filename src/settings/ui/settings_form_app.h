#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "foundation/paths.h"
#include "platform/combo_box.h"
#include "settings/ui/settings_form.h"
#include "settings/vistle_settings_app.h"

// The product's settings dialog: the branding picture with its links, the birthday and sign,
// automatic updates, Update Now, the last-updated line and the download log. The general
// dialog's list part stays out of sight.
class TForm_Settings_App : public TForm_Settings {
 public:
  // Builds and initialises the dialog, hidden until Show. The branding comes from the saver
  // pak at `saverPakPath`, normally the program file itself.
  TForm_Settings_App(cVistleManager& manager, cVistleSettings_App& settings,
                     const std::string& saverPakPath = ProgramPath());
  ~TForm_Settings_App() override;

  void SetUpHelp() override;
  void LoadControls(bool withList) override;
  void OnTransferFinished(std::int32_t result) override;
  void ApplyChanges() override;

  void LoadBranding();
  void FitToLogo();
  void ShowLastUpdated();
  void UpdateViewLogButton();

  std::unique_ptr<platform::Panel> Panel_Back2;
  std::unique_ptr<platform::PaintBox> PaintBox_Logo;
  std::unique_ptr<platform::Label> Label_Birthday;
  std::unique_ptr<platform::ComboBox> BirthMonth;
  std::unique_ptr<platform::ComboBox> BirthDay;
  std::unique_ptr<platform::Label> Label_Sign;
  std::unique_ptr<platform::ComboBox> Sign;
  std::unique_ptr<platform::CheckBox> CheckBox_AutoUpdate;
  std::unique_ptr<platform::Panel> Panel_LastUpdated;
  std::unique_ptr<platform::Label> Label_LastUpdated;
  std::unique_ptr<platform::Button> Button_UpdateNow;
  std::unique_ptr<platform::Button> Button_ViewLog;
  // The labels laid over the picture, one per link with a target.
  std::vector<std::unique_ptr<platform::Label>> linkLabels;
  std::array<std::string, 10> linkTargets;

 protected:
  bool FormClose() override;

 private:
  void HideListPart();
  void CreateBirthdayControls();
  void CreateUpdateControls();
  void BirthMonthChange();
  void BirthDayChange();
  void SelectSignFromBirthday();
  void LinkClick(int tag);
  void PaintBox_LogoPaint(platform::PaintSurface& surface);

  cVistleSettings_App& appSettings_;
  cImage logoImage;
};

// Opens the settings dialog as the program's window and runs the user-interface loop until it
// closes (which ends the program).
void RunSettingsDialog(cVistleManager& manager, cVistleSettings_App& settings,
                       const std::string& saverPakPath = ProgramPath());
