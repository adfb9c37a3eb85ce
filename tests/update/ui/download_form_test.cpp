// The download dialog and the progress window, with fake controls and a scripted manager.
#include "update/ui/download_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "fakes/fake_notify.h"
#include "platform/virtual_keys.h"
#include "update/ui/dialog_fixture.h"

namespace {

// Every record here carries this flag, so each expected flag set below reads as kEnabled plus the
// flags that differ.
constexpr std::uint32_t kEnabled = FLAG_ENABLED;

class DownloadFormTest : public DialogFixture {
 protected:
  // The records the server offers, as the settings dialog lists them.
  RecordList List(ScriptedManager& manager) {
    // The list this returns must be handed back with manager.FreeList, which each test does as its
    // last step.
    return manager.ListRecords(kAllChannels, -1, 0xFFFFFFFF, FLAG_DELETED, false, false, false);
  }
  // These casts hold only because the form's window and controls were made by the fixture's fake
  // toolkit.
  static FakeWindow& WindowOf(TForm_Download& form) {
    return static_cast<FakeWindow&>(form.Form());
  }
  static FakeCheckListBox& Lines(TForm_Download& form) {
    return static_cast<FakeCheckListBox&>(*form.CheckListBox_Vistles);
  }
  static FakeButton& ButtonOf(const std::unique_ptr<platform::Button>& button) {
    return static_cast<FakeButton&>(*button);
  }
  // Reads the stored record again on each call, so a check made after a click sees what the form
  // wrote.
  std::uint32_t FlagsOf(std::int32_t id) { return LoadRecord(id)->data.flags; }
  // Each line's text with its tick (the lines come in the data pak's order).
  static std::map<std::string, bool> Ticks(TForm_Download& form) {
    // Keyed by text, so comparisons ignore the line order; two lines with the same text would
    // collapse into one entry.
    std::map<std::string, bool> ticks;
    for (int i = 0; i < Lines(form).Count(); ++i) ticks[Lines(form).lines[i]] = Lines(form).checks[i];
    return ticks;
  }
  static int LineOf(TForm_Download& form, const std::string& text) {
    const auto& lines = Lines(form).lines;
    // A text with no line gives Count(), e.g. 4 for a list of 4 lines.
    return static_cast<int>(std::find(lines.begin(), lines.end(), text) - lines.begin());
  }
  FakeNotifyTarget settingsWindow_;
};

// The interleaved record gets no line; a line is ticked unless its record is installed, and a
// record without FLAG_AVAILABLE is still listed and ticked.
TEST_F(DownloadFormTest, ListsEveryModuleButTheInterleavedOnesTickingThoseNotInstalled) {
  AddRecord({1, "Installed", KIND_REGULAR, kEnabled | FLAG_AVAILABLE | FLAG_INSTALLED});
  AddRecord({2, "Interlude", KIND_INTERLEAVED, kEnabled | FLAG_AVAILABLE});
  AddRecord({3, "Scheduled", KIND_REGULAR, kEnabled | FLAG_AVAILABLE | FLAG_SCHEDULED});
  AddRecord({4, "Available", KIND_REGULAR, kEnabled | FLAG_AVAILABLE});
  AddRecord({5, "Withdrawn", KIND_REGULAR, kEnabled});
  ScriptedManager manager;
  RecordList list = List(manager);
  TForm_Download form(nullptr, manager, *settings_, list, &settingsWindow_);

  FakeCheckListBox& lines = Lines(form);
  EXPECT_EQ(Ticks(form), (std::map<std::string, bool>{
                             {"Installed", false}, {"Scheduled", true}, {"Available", true},
                             {"Withdrawn", true}}));
  EXPECT_EQ(lines.selected, 0);
  EXPECT_TRUE(form.Button_Download->Enabled());
  EXPECT_EQ(WindowOf(form).title, "Vistle Downloads");
  EXPECT_EQ(ButtonOf(form.Button_Download).caption, "Download");
  EXPECT_TRUE(ButtonOf(form.Button_Download).bold);

  // Line 0 is selected and keeps the list's selection colours; the others by their record.
  struct Case {
    const char* name;
    platform::Rgb colour;
    bool bold, greyed;
  };
  // With no line selected, every line shows its record's own look instead of the selection
  // colours.
  lines.selected = -1;
  for (const Case& c : {Case{"Installed", platform::kGrayText, false, true},
                        Case{"Scheduled", platform::kGreen, true, false},
                        Case{"Available", platform::kGreen, false, false},
                        Case{"Withdrawn", platform::kBlack, false, false}}) {
    const platform::CheckListLine look = lines.Look(LineOf(form, c.name));
    EXPECT_EQ(look.style.colour, c.colour) << c.name;
    EXPECT_EQ(look.style.bold, c.bold) << c.name;
    EXPECT_EQ(look.greyed, c.greyed) << c.name;
  }
  // A selected line takes black whatever its record, here overriding Scheduled's green.
  lines.selected = LineOf(form, "Scheduled");
  EXPECT_EQ(lines.Look(lines.selected).style.colour, platform::kBlack);

  // Unticking every line leaves nothing to download.
  for (const char* name : {"Scheduled", "Available", "Withdrawn"}) {
    // Unticking all three ticked lines disables Download; ticking one back enables it again.
    lines.ClickLine(LineOf(form, name), true);
  }
  EXPECT_FALSE(form.Button_Download->Enabled());
  lines.ClickLine(LineOf(form, "Available"), true);
  EXPECT_TRUE(form.Button_Download->Enabled());
  manager.FreeList(list);
}

TEST_F(DownloadFormTest, ATickedInstalledModuleIsFetchedAgainAndAnUntickedOneIsNoLongerScheduled) {
  AddRecord({1, "Installed", KIND_REGULAR, kEnabled | FLAG_AVAILABLE | FLAG_INSTALLED});
  AddRecord({2, "Scheduled", KIND_REGULAR, kEnabled | FLAG_AVAILABLE | FLAG_SCHEDULED});
  ScriptedManager manager;
  // StartDownloads then returns false, so Download only stores the ticks and opens no progress
  // window.
  manager.downloadsToStart = false;
  RecordList list = List(manager);
  {
    TForm_Download form(nullptr, manager, *settings_, list, &settingsWindow_);
    Lines(form).ClickLine(LineOf(form, "Installed"), true);  // tick it
    Lines(form).ClickLine(LineOf(form, "Scheduled"), true);  // untick it
    ButtonOf(form.Button_Download).Click();
    // Ticking the installed record schedules it and drops FLAG_INSTALLED; unticking the scheduled
    // one clears FLAG_SCHEDULED.
    EXPECT_EQ(FlagsOf(1), kEnabled | FLAG_AVAILABLE | FLAG_SCHEDULED);
    EXPECT_EQ(FlagsOf(2), kEnabled | FLAG_AVAILABLE);

    // Ticking it again and closing stores the choice once more.
    Lines(form).ClickLine(LineOf(form, "Scheduled"), true);
    ButtonOf(form.Button_Close).Click();
    EXPECT_EQ(WindowOf(form).closeCount, 1);
  }
  // Checked after the form is gone, showing that the Close click stored the re-tick.
  EXPECT_EQ(FlagsOf(2), kEnabled | FLAG_AVAILABLE | FLAG_SCHEDULED);
  // Every store tells the settings dialog that records changed.
  EXPECT_EQ(settingsWindow_.Pending(), 2u);
  // Two notifications: one from the Download click's store and one from the Close click's.
  EXPECT_EQ(settingsWindow_.Take(0)->first, platform::kNotifyDownloadsChanged);
  manager.FreeList(list);
}

TEST_F(DownloadFormTest, OnlyInterleavedModulesShowNoLineYetClosingSchedulesTheDownloadableOnes) {
  // No interleaved record gets a line; on close, New (available, not installed) and Older
  // (installed version 1 below latest 2) are scheduled, Current (versions equal) and Withdrawn
  // (not available) are not.
  AddRecord({1, "New", KIND_INTERLEAVED, kEnabled | FLAG_AVAILABLE});
  AddRecord({2, "Older", KIND_INTERLEAVED, kEnabled | FLAG_AVAILABLE | FLAG_INSTALLED},
            [](VistleRecord& r) {
              r.data.installedVersion = 1;
              r.data.latestVersion = 2;
            });
  AddRecord({3, "Current", KIND_INTERLEAVED, kEnabled | FLAG_AVAILABLE | FLAG_INSTALLED},
            [](VistleRecord& r) {
              r.data.installedVersion = 2;
              r.data.latestVersion = 2;
            });
  AddRecord({4, "Withdrawn", KIND_INTERLEAVED, kEnabled});
  ScriptedManager manager;
  RecordList list = List(manager);
  {
    TForm_Download form(nullptr, manager, *settings_, list, &settingsWindow_);
    EXPECT_EQ(Lines(form).Count(), 0);
    EXPECT_FALSE(form.Button_Download->Enabled());
    ButtonOf(form.Button_Close).Click();
  }
  EXPECT_EQ(FlagsOf(1), kEnabled | FLAG_AVAILABLE | FLAG_SCHEDULED);
  EXPECT_EQ(FlagsOf(2), kEnabled | FLAG_AVAILABLE | FLAG_SCHEDULED);
  EXPECT_EQ(FlagsOf(3), kEnabled | FLAG_AVAILABLE | FLAG_INSTALLED);
  EXPECT_EQ(FlagsOf(4), kEnabled);
  // Closing only stores flags; it never starts downloads.
  EXPECT_EQ(manager.startDownloads, 0);
  manager.FreeList(list);
}

TEST_F(DownloadFormTest, NothingToFetchShowsNoProgressWindowAndLeavesTheDialogUsable) {
  AddRecord({1, "Available", KIND_REGULAR, kEnabled | FLAG_AVAILABLE});
  ScriptedManager manager;
  // StartDownloads returns false, so the form must stay enabled and its progress timer off.
  manager.downloadsToStart = false;
  RecordList list = List(manager);
  TForm_Download form(nullptr, manager, *settings_, list, &settingsWindow_);
  ButtonOf(form.Button_Download).Click();
  EXPECT_EQ(manager.startDownloads, 1);
  EXPECT_EQ(WindowsTitled("Vistle Download Progress"), 0);
  EXPECT_EQ(GetDownloadProgress(), nullptr);
  EXPECT_TRUE(WindowOf(form).Enabled());
  EXPECT_FALSE(form.Timer_Progress->Enabled());
  manager.FreeList(list);
}

TEST_F(DownloadFormTest, DownloadsRunBehindTheProgressWindowUntilTheCycleEnds) {
  AddRecord({1, "First", KIND_REGULAR, kEnabled | FLAG_AVAILABLE});
  AddRecord({2, "Second", KIND_REGULAR, kEnabled | FLAG_AVAILABLE});
  ScriptedManager manager;
  // Begin posts 0; OnTransferDone(0) posts 404 and returns true; OnTransferDone(404) finds no
  // phase left, clears the window and returns false, ending the cycle after two notifications.
  manager.phases = {0, 404};  // the first module arrives, the second fails
  RecordList list = List(manager);
  TForm_Download form(nullptr, manager, *settings_, list, &settingsWindow_);
  ButtonOf(form.Button_Download).Click();

  TForm_DownloadProgress* progress = GetDownloadProgress();
  ASSERT_NE(progress, nullptr);
  FakeWindow& progressWindow = static_cast<FakeWindow&>(progress->Form());
  EXPECT_TRUE(progressWindow.visible);
  EXPECT_EQ(progressWindow.title, "Vistle Download Progress");
  EXPECT_EQ(progress->TxtProcess->Text(), "Downloading files...");
  EXPECT_FALSE(WindowOf(form).Enabled());

  // With WasChanged true, the timer tick redraws the lines and notifies the settings window.
  manager.changed = true;
  // One tick copies the status text and the manager's progress of 150 out of 300 onto the bar.
  toolkit_.timers.Advance(1000);
  EXPECT_EQ(progress->TxtActivity->Text(), "Receiving data");
  auto& bar = static_cast<FakeProgressBar&>(*progress->BarProgress);
  EXPECT_EQ(bar.maximum, 300);
  EXPECT_EQ(bar.position, 150);
  EXPECT_EQ(Lines(form).redraws, 1);
  EXPECT_EQ(settingsWindow_.Pending(), 2u);  // the stored choices, then the changed records

  // The first module arrives and the next starts; the second fails and the cycle ends.
  EXPECT_EQ(WindowOf(form).DeliverNotifications(), 2);
  // The box text is built from GetTransferItem and GetTransferError around the 404 result.
  EXPECT_EQ(BoxTexts(),
            (std::vector<std::string>{"Error downloading Vistle list. HTTP 404 Not Found"}));
  EXPECT_EQ(manager.doneResults, (std::vector<std::int32_t>{0, 404}));
  EXPECT_TRUE(manager.askDisconnect);
  EXPECT_EQ(GetDownloadProgress(), nullptr);
  EXPECT_TRUE(WindowOf(form).Enabled());
  EXPECT_FALSE(form.Timer_Progress->Enabled());
  manager.FreeList(list);
}

TEST_F(DownloadFormTest, CancellingAsksFirstAndTheCancelledFailureShowsNoBox) {
  AddRecord({1, "Available", KIND_REGULAR, kEnabled | FLAG_AVAILABLE});
  ScriptedManager manager;
  // The phases let the scripted cycle run a second transfer, whose -1 result stands for the
  // cancelled one even with one record.
  manager.phases = {0, -1};  // the first module arrives; the cancelled second one fails
  RecordList list = List(manager);
  // A null settings window is allowed; nothing is posted to it.
  TForm_Download form(nullptr, manager, *settings_, list, nullptr);
  ButtonOf(form.Button_Download).Click();
  TForm_DownloadProgress* progress = GetDownloadProgress();
  ASSERT_NE(progress, nullptr);
  FakeWindow& progressWindow = static_cast<FakeWindow&>(progress->Form());

  // Answering No keeps the progress window open, yet Cancelled() already reads true.
  boxes_.answers = {platform::kIdNo};
  ButtonOf(progress->BtnCancel).Click();
  EXPECT_EQ(boxes_.shown.back().text, "Are you sure you want to cancel downloading?");
  EXPECT_TRUE(progressWindow.visible);
  EXPECT_TRUE(progress->Cancelled());
  EXPECT_FALSE(WindowOf(form).Enabled());

  boxes_.answers = {platform::kIdYes};
  ButtonOf(progress->BtnCancel).Click();
  EXPECT_FALSE(progressWindow.visible);
  EXPECT_TRUE(WindowOf(form).Enabled());  // enabled again as the progress window hid
  const std::size_t boxesBefore = boxes_.shown.size();
  // The first result, the confirmed cancel, then the failure of the cancelled transfer.
  EXPECT_EQ(WindowOf(form).DeliverNotifications(), 3);
  EXPECT_EQ(manager.cancels, 1);
  EXPECT_EQ(manager.doneResults, (std::vector<std::int32_t>{0, -1}));
  // The -1 result of the cancelled transfer adds no box.
  EXPECT_EQ(boxes_.shown.size(), boxesBefore);
  EXPECT_EQ(GetDownloadProgress(), nullptr);
  manager.FreeList(list);
}

TEST_F(DownloadFormTest, AFailureWhileAdvancingIsShownAndTheDialogWaitsForTheUser) {
  AddRecord({1, "Available", KIND_REGULAR, kEnabled | FLAG_AVAILABLE});
  ScriptedManager manager;
  // OnTransferDone throws on the first result; its message is shown after the item name, and the
  // progress window and the disabled dialog stay until the user acts.
  manager.throwOnDone = true;
  RecordList list = List(manager);
  TForm_Download form(nullptr, manager, *settings_, list, &settingsWindow_);
  ButtonOf(form.Button_Download).Click();
  WindowOf(form).DeliverNotifications();
  EXPECT_EQ(BoxTexts(),
            (std::vector<std::string>{"Error downloading Vistle list. The index is damaged."}));
  EXPECT_NE(GetDownloadProgress(), nullptr);
  EXPECT_FALSE(WindowOf(form).Enabled());
  manager.FreeList(list);
}

TEST_F(DownloadFormTest, TheLogIsViewedWithItsHandlerAndClearedOnlyAfterYes) {
  ScriptedManager manager;
  RecordList list = List(manager);
  TForm_Download form(nullptr, manager, *settings_, list, nullptr);
  // With no log file, View Log shows the system's file-not-found text and opens nothing.
  std::filesystem::remove(settings_->logFile);
  ButtonOf(form.Button_ViewLog).Click();
  EXPECT_TRUE(shell_.opened.empty());
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"No such file or directory"}));

  std::ofstream(settings_->logFile) << "a line\n";
  ButtonOf(form.Button_ViewLog).Click();
  EXPECT_EQ(shell_.opened, (std::vector<std::string>{"file://" + settings_->logFile}));

  // No keeps the file; only Yes deletes it.
  boxes_.answers = {platform::kIdNo};
  ButtonOf(form.Button_ClearLog).Click();
  EXPECT_EQ(boxes_.shown.back().text, "Are you sure you want delete the download log?");
  EXPECT_TRUE(std::filesystem::exists(settings_->logFile));
  boxes_.answers = {platform::kIdYes};
  ButtonOf(form.Button_ClearLog).Click();
  EXPECT_FALSE(std::filesystem::exists(settings_->logFile));
  manager.FreeList(list);
}

TEST_F(DownloadFormTest, F1AndARightClickOpenTheControlsTopics) {
  settings_->helpFile = Path("help.html");
  ScriptedManager manager;
  RecordList list = List(manager);
  TForm_Download form(nullptr, manager, *settings_, list, nullptr);
  FakeWindow& window = WindowOf(form);
  const std::string help = "file://" + Path("help.html");

  // F1 with nothing focused reports the key as handled but opens no topic.
  EXPECT_TRUE(window.PressKey(platform::kVkF1));  // nothing focused, no form topic
  EXPECT_TRUE(shell_.opened.empty());
  form.CheckListBox_Vistles->SetFocus();
  window.PressKey(platform::kVkF1);
  // The focused check list opens its own topic under the help file's address.
  EXPECT_EQ(shell_.opened.back(), help + "#context-8");
  // A key other than F1 is not handled.
  EXPECT_FALSE(window.PressKey('A'));

  // The Clear Log button lies at (211, 12) in the button panel at the bottom (y 381).
  const platform::Rect client = window.Bounds();
  // The pointer sits 5 pixels inside the Clear Log button: left + 211 + 5 across and top + 381 +
  // 12 + 5 down, i.e. (left + 216, top + 398).
  toolkit_.screen.pointer = {client.left + 211 + 5, client.top + 381 + 12 + 5};
  EXPECT_TRUE(window.PressButton(platform::MouseButton::Right));
  EXPECT_EQ(shell_.opened.back(), help + "#context-7");
  toolkit_.screen.pointer = {client.left + 200, client.top + 20};  // the instruction text
  // A right click off any control with a topic is not handled and opens nothing, so the count
  // stays at two.
  EXPECT_FALSE(window.PressButton(platform::MouseButton::Right));
  EXPECT_EQ(shell_.opened.size(), 2u);
  manager.FreeList(list);
}

}  // namespace
