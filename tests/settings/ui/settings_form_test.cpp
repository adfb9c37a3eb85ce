// The settings dialogs and the about box, with fake controls and a scripted manager.
#include "settings/ui/settings_form_app.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "foundation/date_time.h"
#include "foundation/registry_store.h"
#include "foundation/version.h"
#include "pak/pak_saver.h"
#include "settings/ui/branded_pak.h"
#include "platform/virtual_keys.h"
#include "settings/ui/about_form.h"
#include "update/ui/dialog_fixture.h"

namespace {

// The branded pak places its one link here, and the dialog's link label must take exactly these
// bounds.
constexpr platform::Rect kLinkRect{10, 20, 80, 20};

// Dialog tests over DialogFixture's fake toolkit, shell and message boxes. SetUp sends the XDG
// cache into the test folder, where the dialog puts the extracted picture under "saverhost". It
// also places the help file there so help-topic addresses can be compared.
class SettingsFormTest : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    ::setenv("XDG_CACHE_HOME", Path("cache").c_str(), 1);
    settings_->helpFile = Path("help.html");
  }
  // Removes the cache variable set in SetUp before the base fixture cleans up.
  void TearDown() override {
    ::unsetenv("XDG_CACHE_HOME");
    DialogFixture::TearDown();
  }
  // A saver pak with the settings-dialog record: caption, two links (one without a target)
  // and a 400 x 150 picture; also a preview picture for the about box.
  std::string BrandedPak() {
    const std::string path = Path("branded.pak");
    // A 150-pixel-high picture, so the branded window becomes 150 + 88 = 238 pixels high.
    WriteBrandedPak(path, {150, kLinkRect, "Home"});
    return path;
  }
  // Writes lastSync into the ops pak that the settings name; a dialog built afterwards shows it in
  // its last-updated line.
  void SetLastSync(std::uint64_t when) {
    cPakFile pak(settings_->opsFile, true, 0, PAK_COMPRESSION_ZLIB, PAK_READ_WRITE);
    cPakOps ops(&pak, true);
    ops.GetOps().Record().lastSync = when;
    ops.GetOps().Save();
  }
  // Reads a current-user value under the settings' registry key; it is empty until Save or OK
  // writes it.
  std::optional<registry::Value> UserValue(const std::string& name) {
    return registry::Store().Read(registry::Root::CurrentUser, settings_->registryKey, name);
  }
  // These static casts hold only because the fixture's toolkit builds every control as its fake
  // counterpart.
  static FakeWindow& WindowOf(TForm_Settings& form) {
    return static_cast<FakeWindow&>(form.Form());
  }
  template <class Fake, class Control>
  static Fake& As(const std::unique_ptr<Control>& control) {
    return static_cast<Fake&>(*control);
  }
  static FakeButton& ButtonOf(const std::unique_ptr<platform::Button>& b) {
    return As<FakeButton>(b);
  }
  static FakeComboBox& ComboOf(const std::unique_ptr<platform::ComboBox>& c) {
    return As<FakeComboBox>(c);
  }
};

// Stored indices select the matching combo entries, and syncMethod 2 leaves automatic updates
// unticked. The app variant hides the general dialog's pane, module list and About button.
TEST_F(SettingsFormTest, ShowsTheStoredChoicesAndTheBranding) {
  settings_->birthMonth = 2;
  settings_->birthDay = 4;
  settings_->sign = 11;
  settings_->syncMethod = 2;
  ScriptedManager manager;
  TForm_Settings_App dialog(manager, *settings_, BrandedPak());
  FakeWindow& window = WindowOf(dialog);

  EXPECT_EQ(window.title, "Daily Stars Settings");
  EXPECT_EQ(ComboOf(dialog.BirthMonth).selected, 2);
  EXPECT_EQ(ComboOf(dialog.BirthDay).selected, 4);
  EXPECT_EQ(ComboOf(dialog.Sign).items.size(), 12u);
  EXPECT_EQ(ComboOf(dialog.Sign).selected, 11);
  EXPECT_FALSE(dialog.CheckBox_AutoUpdate->Checked());
  EXPECT_FALSE(dialog.PaneBack->Visible());
  EXPECT_FALSE(dialog.CheckListBox_Vistles->Visible());
  EXPECT_FALSE(dialog.Button_About->Visible());

  // The window fits the 400 x 150 picture above the 88 pixels of controls, centred.
  EXPECT_EQ(window.bounds, (platform::Rect{312, 265, 400, 238}));
  // Centring on the 1024 x 768 screen gives left (1024 - 400) / 2 = 312 and top (768 - 238) / 2 =
  // 265. The picture box takes the top 150 rows and Panel2 the 88 below them.
  EXPECT_EQ(dialog.PaintBox_Logo->Bounds(), (platform::Rect{0, 0, 400, 150}));
  EXPECT_EQ(dialog.Panel2->Bounds(), (platform::Rect{0, 150, 400, 88}));
  FakePaintSurface painted = As<FakePaintBox>(dialog.PaintBox_Logo).Paint();
  ASSERT_EQ(painted.images.size(), 1u);
  EXPECT_EQ(painted.images[0].image.width, 400);
  EXPECT_EQ(painted.images[0].image.words[0] & 0xFFFFFF, 0x0000FFu);  // the picture's blue

  // One link label: the entry without a target makes none.
  ASSERT_EQ(dialog.linkLabels.size(), 1u);
  FakeLabel& link = As<FakeLabel>(dialog.linkLabels[0]);
  EXPECT_EQ(link.text, "Home");
  EXPECT_EQ(link.bounds, kLinkRect);
  // The label sits on Panel_Back2 and shows a hand pointer. Clicking it hands the target to the
  // shell and shows no box when that works.
  EXPECT_EQ(link.parent, dialog.Panel_Back2.get());
  EXPECT_EQ(link.pointer, platform::PointerShape::Hand);
  link.Click();
  EXPECT_EQ(shell_.opened, (std::vector<std::string>{"http://127.0.0.1/home"}));
  EXPECT_TRUE(boxes_.shown.empty());

  // The picture went through the cache folder, not beside the program's pak.
  EXPECT_FALSE(std::filesystem::exists(Path("logo.bmp")));
  EXPECT_TRUE(std::filesystem::is_directory(Path("cache/saverhost")));
}

// With the shell failing with EIO, the box joins the fixed message, the system text for that error
// and the address.
TEST_F(SettingsFormTest, ALinkThatCannotBeOpenedIsReportedWithItsAddress) {
  ScriptedManager manager;
  TForm_Settings_App dialog(manager, *settings_, BrandedPak());
  shell_.result = EIO;
  As<FakeLabel>(dialog.linkLabels.at(0)).Click();
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].text,
            "An error occurred while opening web site in default browser. Your computer may "
            "not be configured for Internet access. Input/output error http://127.0.0.1/home");
}

// A logo.bmp already in the cache is used instead of the pak's picture, so the window takes its
// 240-pixel width, and the file is left in place.
TEST_F(SettingsFormTest, APictureAlreadyInTheCacheIsTheOneShown) {
  std::filesystem::create_directories(Path("cache/saverhost"));
  const auto other = Bitmap(240, 60, 0x10);
  std::ofstream(Path("cache/saverhost/logo.bmp"), std::ios::binary)
      .write(reinterpret_cast<const char*>(other.data()), static_cast<std::streamsize>(other.size()));
  ScriptedManager manager;
  TForm_Settings_App dialog(manager, *settings_, BrandedPak());
  EXPECT_EQ(WindowOf(dialog).bounds.width, 240);
  EXPECT_TRUE(std::filesystem::exists(Path("cache/saverhost/logo.bmp")));  // kept
}

// saver.pak has no settings record, so the design caption stays, no link labels are made, nothing
// is painted and no error box appears. The 410 x 205 window centres at (1024 - 410) / 2 = 307 and
// (768 - 205) / 2 = 281.
TEST_F(SettingsFormTest, WithoutBrandingTheDialogKeepsItsDesignCaptionAndPlainSize) {
  ScriptedManager manager;
  TForm_Settings_App dialog(manager, *settings_, Path("saver.pak"));  // no settings record
  EXPECT_EQ(WindowOf(dialog).title, "Settings");
  EXPECT_TRUE(dialog.linkLabels.empty());
  EXPECT_EQ(WindowOf(dialog).bounds, (platform::Rect{307, 281, 410, 205}));
  FakePaintSurface painted = As<FakePaintBox>(dialog.PaintBox_Logo).Paint();
  EXPECT_TRUE(painted.images.empty());
  EXPECT_TRUE(boxes_.shown.empty());
}

// Month 12, day -1 and sign 40 all fall outside their lists, so each combo is left with selection
// -1.
TEST_F(SettingsFormTest, AStoredIndexOutsideTheListsSelectsNothing) {
  settings_->birthMonth = 12;
  settings_->birthDay = -1;
  settings_->sign = 40;
  ScriptedManager manager;
  TForm_Settings_App dialog(manager, *settings_, Path("saver.pak"));
  EXPECT_EQ(ComboOf(dialog.BirthMonth).selected, -1);
  EXPECT_EQ(ComboOf(dialog.BirthDay).selected, -1);
  EXPECT_EQ(ComboOf(dialog.Sign).selected, -1);
}

// Picking a month or a day recomputes the sign through the birthday table. A month change first
// computes the sign with the old day, then resizes the day list and clears a day the list no
// longer holds.
TEST_F(SettingsFormTest, TheBirthdayChoosesTheSignAndTheMonthTheDays) {
  ScriptedManager manager;
  TForm_Settings_App dialog(manager, *settings_, Path("saver.pak"));
  FakeComboBox& month = ComboOf(dialog.BirthMonth);
  FakeComboBox& day = ComboOf(dialog.BirthDay);
  FakeComboBox& sign = ComboOf(dialog.Sign);

  // Zero-based picks: month 0 with day 18 is the last day before the Aquarius boundary.
  month.Pick(0);
  day.Pick(18);
  EXPECT_EQ(sign.items[sign.selected], "Capricorn");  // January 19
  day.Pick(19);
  EXPECT_EQ(sign.items[sign.selected], "Aquarius");  // January 20
  month.Pick(11);
  day.Pick(21);
  EXPECT_EQ(sign.items[sign.selected], "Capricorn");  // December 22

  month.Pick(2);
  day.Pick(30);  // March 31
  EXPECT_EQ(sign.items[sign.selected], "Aries");
  month.Pick(1);  // February: the sign comes from the old day, then 30 and 31 go
  EXPECT_EQ(sign.items[sign.selected], "Pisces");
  // February's list ends at 29 and the old day index 30 no longer exists, so the selection is
  // cleared.
  EXPECT_EQ(day.items.size(), 29u);
  EXPECT_EQ(day.items.back(), "29");
  EXPECT_EQ(day.selected, -1);
  day.Pick(29);  // no 30 February to pick
  EXPECT_EQ(day.selected, -1);
  day.Pick(4);
  month.Pick(3);  // April keeps day 5 and gets 30 back
  EXPECT_EQ(day.items.size(), 30u);
  // Day index 4 survived the February list, so April keeps it.
  EXPECT_EQ(day.selected, 4);

  // The user may still choose any sign by hand.
  sign.Pick(5);
  EXPECT_EQ(sign.selected, 5);
}

// Cancel quits without writing anything and leaves the shared settings unchanged, which is why the
// second dialog's click again turns automatic updates off. OK hides the window and quits again. It
// writes the birthday, the sign worked out from it and SyncMethod 2 for unticked updates.
TEST_F(SettingsFormTest, OkStoresTheChoicesInTheRegistryAndCancelDiscardsThem) {
  ScriptedManager manager;
  {
    TForm_Settings_App dialog(manager, *settings_, Path("saver.pak"));
    ComboOf(dialog.BirthMonth).Pick(2);
    ComboOf(dialog.BirthDay).Pick(4);
    As<FakeCheckBox>(dialog.CheckBox_AutoUpdate).Click();  // off
    ButtonOf(dialog.Button_Cancel).Click();
    EXPECT_EQ(toolkit_.app.quitCount, 1);
  }
  EXPECT_FALSE(UserValue("BirthMonth"));
  EXPECT_FALSE(UserValue("SyncMethod"));
  {
    TForm_Settings_App dialog(manager, *settings_, Path("saver.pak"));
    ComboOf(dialog.BirthMonth).Pick(2);
    ComboOf(dialog.BirthDay).Pick(4);
    As<FakeCheckBox>(dialog.CheckBox_AutoUpdate).Click();
    ButtonOf(dialog.Button_OK).Click();
    EXPECT_FALSE(WindowOf(dialog).visible);
    EXPECT_EQ(toolkit_.app.quitCount, 2);
  }
  EXPECT_EQ(UserValue("BirthMonth"), registry::Value::Dword(2));
  EXPECT_EQ(UserValue("BirthDay"), registry::Value::Dword(4));
  EXPECT_EQ(UserValue("Sign"), registry::Value::Dword(11));  // March 5: Pisces
  EXPECT_EQ(UserValue("SyncMethod"), registry::Value::Dword(2));
  // Automatic updates back on store 0.
  {
    TForm_Settings_App dialog(manager, *settings_, Path("saver.pak"));
    // The shared settings now hold syncMethod 2, so the box starts unticked; ticking it and
    // pressing OK stores 0.
    EXPECT_FALSE(dialog.CheckBox_AutoUpdate->Checked());
    As<FakeCheckBox>(dialog.CheckBox_AutoUpdate).Click();
    ButtonOf(dialog.Button_OK).Click();
  }
  EXPECT_EQ(UserValue("SyncMethod"), registry::Value::Dword(0));
}

// The second click on the close box adds no further quit.
TEST_F(SettingsFormTest, OnlyTheFirstCloseEndsTheProgram) {
  ScriptedManager manager;
  TForm_Settings_App dialog(manager, *settings_, Path("saver.pak"));
  EXPECT_TRUE(WindowOf(dialog).ClickCloseBox());
  WindowOf(dialog).ClickCloseBox();
  EXPECT_EQ(toolkit_.app.quitCount, 1);
}

TEST_F(SettingsFormTest, TheLastUpdatedLineAndTheViewLogButtonFollowTheData) {
  {
    ScriptedManager manager;
    TForm_Settings_App dialog(manager, *settings_, Path("saver.pak"));
    EXPECT_EQ(dialog.Label_LastUpdated->Text(), "Last updated: never");
    EXPECT_FALSE(dialog.Button_ViewLog->Enabled());
  }
  SetLastSync(FromParts(2004, 3, 5, 19, 5, 0, 0));
  std::ofstream(settings_->logFile) << "a line\n";
  ScriptedManager manager;
  TForm_Settings_App dialog(manager, *settings_, Path("saver.pak"));
  EXPECT_EQ(dialog.Label_LastUpdated->Text(), "Last updated on March 5, 2004 at 7:05 pm");
  EXPECT_TRUE(dialog.Button_ViewLog->Enabled());
  ButtonOf(dialog.Button_ViewLog).Click();
  EXPECT_EQ(shell_.opened, (std::vector<std::string>{"file://" + settings_->logFile}));
}

// Adds one available record so the download dialog has something to list. manager_ is owned here
// and released before the base fixture tears down.
class UpdateNowTest : public SettingsFormTest {
 protected:
  void SetUp() override {
    SettingsFormTest::SetUp();
    AddRecord({1, "Available", KIND_REGULAR, FLAG_ENABLED | FLAG_AVAILABLE});
    // Each download dialog opened records how many phases had ended by then, and closes.
    toolkit_.modalScript = [this](FakeWindow& w) {
      if (w.title == "Vistle Downloads") downloadDialogs_.push_back(manager_->doneResults.size());
    };
    // The script reads manager_ only when a window opens, so the manager may be created after the
    // script is set.
    manager_ = std::make_unique<ScriptedManager>();
  }
  void TearDown() override {
    manager_.reset();
    SettingsFormTest::TearDown();
  }
  std::unique_ptr<ScriptedManager> manager_;
  std::vector<std::size_t> downloadDialogs_;
};

// Update Now starts the manager in mode 0, taken from syncMethod 0, shows the progress window and
// disables the dialog while UpdateTimer drives progress. A 1000 ms tick refreshes the activity
// line and the bar. Delivering the three phase notifications opens the download dialog once, after
// all 3 results. The progress window is then removed, the dialog re-enabled, and the last-updated
// line and View Log refreshed.
TEST_F(UpdateNowTest, EveryPhaseRunsBehindTheProgressWindowAndTheDownloadDialogOpensOnceAtTheEnd) {
  manager_->phases = {0, 0, 0};
  TForm_Settings_App dialog(*manager_, *settings_, Path("saver.pak"));
  ButtonOf(dialog.Button_UpdateNow).Click();
  EXPECT_EQ(manager_->updateMode, 0);
  TForm_DownloadProgress* progress = GetDownloadProgress();
  ASSERT_NE(progress, nullptr);
  EXPECT_TRUE(progress->Form().Visible());
  EXPECT_EQ(progress->TxtProcess->Text(), "Downloading files...");
  EXPECT_FALSE(WindowOf(dialog).Enabled());
  EXPECT_TRUE(dialog.UpdateTimer->Enabled());

  toolkit_.timers.Advance(1000);
  EXPECT_EQ(progress->TxtActivity->Text(), "Receiving data");
  EXPECT_EQ(static_cast<FakeProgressBar&>(*progress->BarProgress).position, 150);

  // What the sync phase stamps.
  manager_->GetIndex()->GetOps().Record().lastSync = FromParts(2026, 12, 16, 9, 30, 0, 0);
  std::ofstream(settings_->logFile) << "a line\n";
  EXPECT_EQ(WindowOf(dialog).DeliverNotifications(), 3);
  EXPECT_EQ(downloadDialogs_, (std::vector<std::size_t>{3}));
  EXPECT_TRUE(boxes_.shown.empty());
  EXPECT_TRUE(manager_->askDisconnect);
  EXPECT_EQ(GetDownloadProgress(), nullptr);
  EXPECT_TRUE(WindowOf(dialog).Enabled());
  EXPECT_FALSE(dialog.UpdateTimer->Enabled());
  EXPECT_TRUE(dialog.Button_ViewLog->Enabled());
  EXPECT_EQ(dialog.Label_LastUpdated->Text(), "Last updated on December 16, 2026 at 9:30 am");
}

// syncMethod 2 passes update mode 2 to the manager. The failing phase ends the run after its
// single result and shows its message, and the download dialog still opens after that 1 result.
TEST_F(UpdateNowTest, AFailedPhaseShowsItsMessageAndManualUpdatesFetchOnlyWhatIsScheduled) {
  settings_->syncMethod = 2;
  manager_->phases = {404};
  TForm_Settings_App dialog(*manager_, *settings_, Path("saver.pak"));
  ButtonOf(dialog.Button_UpdateNow).Click();
  EXPECT_EQ(manager_->updateMode, 2);
  WindowOf(dialog).DeliverNotifications();
  EXPECT_EQ(BoxTexts(),
            (std::vector<std::string>{"Error downloading Vistle list. HTTP 404 Not Found"}));
  EXPECT_EQ(downloadDialogs_, (std::vector<std::size_t>{1}));
}

// Cancel first asks for confirmation. With Yes the manager is cancelled once and the second
// phase's -1 result shows no error. The download dialog then opens after 2 results.
TEST_F(UpdateNowTest, ACancelledPhaseShowsNoMessage) {
  manager_->phases = {0, -1};
  TForm_Settings_App dialog(*manager_, *settings_, Path("saver.pak"));
  ButtonOf(dialog.Button_UpdateNow).Click();
  TForm_DownloadProgress* progress = GetDownloadProgress();
  ASSERT_NE(progress, nullptr);
  boxes_.answers = {platform::kIdYes};
  ButtonOf(progress->BtnCancel).Click();
  EXPECT_EQ(WindowOf(dialog).DeliverNotifications(), 3);
  EXPECT_EQ(manager_->cancels, 1);
  EXPECT_EQ(BoxTexts(),
            (std::vector<std::string>{"Are you sure you want to cancel downloading?"}));
  EXPECT_EQ(downloadDialogs_, (std::vector<std::size_t>{2}));
}

// The record is marked installed and its pak is written, so nothing remains to fetch. The manager
// is rebuilt after that change, and the run ends with the no-new-content message and one download
// dialog.
TEST_F(UpdateNowTest, NothingNewToFetchIsSaidBeforeTheDownloadDialog) {
  manager_.reset();
  ChangeRecord(1, [](VistleRecord& r) { r.data.flags |= FLAG_INSTALLED; });
  WriteFile(ContentPath("Available.pak"), 0);
  manager_ = std::make_unique<ScriptedManager>();
  TForm_Settings_App dialog(*manager_, *settings_, Path("saver.pak"));
  ButtonOf(dialog.Button_UpdateNow).Click();
  WindowOf(dialog).DeliverNotifications();
  EXPECT_EQ(BoxTexts(),
            (std::vector<std::string>{"There is no new content available to download."}));
  EXPECT_EQ(downloadDialogs_.size(), 1u);
}

// A throw while advancing after a phase puts the exception text after the download-error prefix.
// The progress window stays open and no download dialog opens.
TEST_F(UpdateNowTest, AFailureWhileAdvancingKeepsTheProgressWindowUntilTheUserCancels) {
  manager_->throwOnDone = true;
  TForm_Settings_App dialog(*manager_, *settings_, Path("saver.pak"));
  ButtonOf(dialog.Button_UpdateNow).Click();
  WindowOf(dialog).DeliverNotifications();
  EXPECT_EQ(BoxTexts(),
            (std::vector<std::string>{"Error downloading Vistle list. The index is damaged."}));
  EXPECT_NE(GetDownloadProgress(), nullptr);
  EXPECT_TRUE(downloadDialogs_.empty());
}

// The first F1, before Update Now is focused, opens the contents topic (#context-9999), and F1 on
// Update Now opens topic 2. A right click over the automatic-update check box opens topic 4 and
// reports it handled. Over the picture it opens nothing and returns false.
TEST_F(SettingsFormTest, HelpOpensTheFocusedOrClickedControlsTopicAndTheContentsOtherwise) {
  ScriptedManager manager;
  TForm_Settings_App dialog(manager, *settings_, Path("saver.pak"));
  FakeWindow& window = WindowOf(dialog);
  const std::string help = "file://" + Path("help.html");
  window.PressKey(platform::kVkF1);
  dialog.Button_UpdateNow->SetFocus();
  window.PressKey(platform::kVkF1);
  // CheckBox_AutoUpdate lies at (17, 36) in the panel below the picture.
  const platform::Rect client = window.Bounds();
  const platform::Rect panel = dialog.Panel2->Bounds();
  // Three pixels inside the check box's top-left corner, in screen coordinates: window left + 17 +
  // 3, window top + panel top + 36 + 3.
  toolkit_.screen.pointer = {client.left + 17 + 3, client.top + panel.top + 36 + 3};
  EXPECT_TRUE(window.PressButton(platform::MouseButton::Right));
  toolkit_.screen.pointer = {client.left + 30, client.top + 30};  // the picture
  EXPECT_FALSE(window.PressButton(platform::MouseButton::Right));
  EXPECT_EQ(shell_.opened, (std::vector<std::string>{help + "#context-9999", help + "#context-2",
                                                     help + "#context-4"}));
}

// The general dialog lists regular modules only, so the interleaved record 5 is left out. A line's
// tick mirrors FLAG_ENABLED. Its suffix is none when installed, otherwise scheduled or available,
// and "not available" when the record is neither installed nor available.
TEST_F(SettingsFormTest, TheGeneralDialogListsModulesAndAppliesTicksSoundAndDownloads) {
  AddRecord({1, "Shown", KIND_REGULAR, FLAG_ENABLED | FLAG_INSTALLED});
  AddRecord({2, "Soon", KIND_REGULAR, FLAG_ENABLED | FLAG_AVAILABLE | FLAG_SCHEDULED});
  AddRecord({3, "Offered", KIND_REGULAR, FLAG_AVAILABLE});
  AddRecord({4, "Gone", KIND_REGULAR, FLAG_ENABLED});
  AddRecord({5, "Interlude", KIND_INTERLEAVED, FLAG_ENABLED | FLAG_AVAILABLE});
  ScriptedManager manager;
  TForm_Settings dialog(manager, *settings_, Path("saver.pak"));
  dialog.Initialise();
  EXPECT_EQ(WindowOf(dialog).title, "Vistle");
  auto& list = As<FakeCheckListBox>(dialog.CheckListBox_Vistles);
  std::map<std::string, bool> lines;
  for (int i = 0; i < list.Count(); ++i) lines[list.lines[i]] = list.checks[i];
  EXPECT_EQ(lines, (std::map<std::string, bool>{
                       {"Shown", true},
                       {"Soon........[scheduled for download]", true},
                       {"Offered........[available for download]", false},
                       {"Gone........[not available]", true}}));
  EXPECT_EQ(list.selected, 0);
  // Clearing the selection lets Look report every line's own colours instead of the selection
  // colours.
  list.selected = -1;
  for (int i = 0; i < list.Count(); ++i) {
    const platform::CheckListLine look = list.Look(i);
    const std::string& text = list.lines[i];
    // Installed lines are grey, lines not available are black and the rest green; only scheduled
    // lines are bold.
    const platform::Rgb colour = text == "Shown"                         ? platform::kGrayText
                                 : text.find("[not available]") != std::string::npos ? platform::kBlack
                                                                         : platform::kGreen;
    EXPECT_EQ(look.style.colour, colour) << text;
    EXPECT_EQ(look.style.bold, text.find("scheduled") != std::string::npos) << text;
  }

  // Untick "Shown", tick "Offered", sound "Never", no automatic downloads; then OK.
  for (int i = 0; i < list.Count(); ++i) {
    // ClickLine toggles the tick, so "Shown" loses it and the line starting with "Offered" gains
    // it.
    if (list.lines[i] == "Shown" || list.lines[i].rfind("Offered", 0) == 0) list.ClickLine(i, true);
  }
  auto& never = *toolkit_.checkBoxes[3];  // Pre&view, then Always, Once, Never
  ASSERT_EQ(never.caption, "Never");
  never.Click();
  As<FakeCheckBox>(dialog.CheckBox_AutoDownload).Click();
  // OK writes the ticks back as FLAG_ENABLED changes: record 1 loses it, record 3 gains it, and
  // the untouched record 2 keeps its flags. The Never box stores Sound 2, and unticking automatic
  // downloads stores SyncMethod 2.
  ButtonOf(dialog.Button_OK).Click();
  EXPECT_EQ(Copy(LoadRecord(1)->data.flags), FLAG_INSTALLED);
  EXPECT_EQ(Copy(LoadRecord(3)->data.flags), FLAG_AVAILABLE | FLAG_ENABLED);
  EXPECT_EQ(Copy(LoadRecord(2)->data.flags), FLAG_ENABLED | FLAG_AVAILABLE | FLAG_SCHEDULED);
  EXPECT_EQ(UserValue("Sound"), registry::Value::Dword(2));
  EXPECT_EQ(UserValue("SyncMethod"), registry::Value::Dword(2));
}

// The about box paints the pak's 300-high preview and shows "Version " followed by
// kSaverhostVersion. A click on the picture during ShowModal closes it with result 1, and a pak
// without a preview paints nothing.
TEST_F(SettingsFormTest, TheAboutBoxShowsThePictureAndVersionAndAClickClosesIt) {
  const std::string branded = BrandedPak();
  toolkit_.modalScript = [](FakeWindow&) {};
  {
    TForm_About about(nullptr, branded);
    EXPECT_EQ(static_cast<FakeWindow&>(about.Form()).title, "About");
    EXPECT_EQ(about.Label_VersionNumber->Text(), std::string("Version ") + kSaverhostVersion);
    FakePaintSurface painted = As<FakePaintBox>(about.Image_About).Paint();
    ASSERT_EQ(painted.images.size(), 1u);
    EXPECT_EQ(painted.images[0].image.height, 300);
    // The version line is centred once painted: 13 characters of 6 pixels.
    EXPECT_EQ(about.Label_VersionNumber->Bounds().left, (400 - 6 * 13) / 2);
    // The click runs from inside ShowModal, through both the toolkit's script and the window's
    // whileModal hook.
    toolkit_.modalScript = [&](FakeWindow&) { As<FakePaintBox>(about.Image_About).Click(); };
    static_cast<FakeWindow&>(about.Form()).whileModal = toolkit_.modalScript;
    EXPECT_EQ(about.ShowModal(), 1);
  }
  TForm_About plain(nullptr, Path("saver.pak"));
  EXPECT_TRUE(As<FakePaintBox>(plain.Image_About).Paint().images.empty());
}

}  // namespace
