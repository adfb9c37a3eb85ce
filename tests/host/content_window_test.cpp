// The content window: channel layout, errors per channel, keys and interaction, commands from
// content, notifications and the download that outlives the saver.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <sstream>

#include "host/saver_fixture.h"
#include "platform/virtual_keys.h"
#include "update/ui/download_progress.h"

namespace {

using ContentWindowTest = SaverFixture;

// ChannelBounds takes a design-space rect as left, top, right, bottom and returns x, y, width,
// height scaled to the screen. For {200, 150, 600, 450} on 1024 x 768 from 800 x 600: x = 200 *
// 1024 / 800 = 256, y = 150 * 768 / 600 = 192, width = 400 * 1024 / 800 = 512 and height = 300 *
// 768 / 600 = 384.
TEST_F(ContentWindowTest, ChannelsAreScaledFromTheDesignSpace) {
  const std::int32_t quarter[4] = {200, 150, 600, 450};
  EXPECT_EQ(TVistleSaver::ChannelBounds(quarter, 1024, 768, 800, 600),
            (platform::Rect{256, 192, 512, 384}));
  // On 1023 x 599 this gives x = 1023 / 800 = 1.28 -> 1, y = 599 / 600 -> 0, width = 2 * 1023 /
  // 800 = 2.56 -> 2 and height = 2 * 599 / 600 -> 1.
  const std::int32_t odd[4] = {1, 1, 3, 3};  // truncated toward zero
  EXPECT_EQ(TVistleSaver::ChannelBounds(odd, 1023, 599, 800, 600), (platform::Rect{1, 0, 2, 1}));
  // A negative coordinate makes the channel cover the whole screen, as the expected rect shows.
  const std::int32_t negative[4] = {0, 0, 800, -1};
  EXPECT_EQ(TVistleSaver::ChannelBounds(negative, 1024, 768, 800, 600),
            (platform::Rect{0, 0, 1024, 768}));
  // 0x7fffffff * 1024 / 800 does not fit in 32 bits, so the width is expected to stop at INT32_MAX
  // rather than wrap.
  const std::int32_t huge[4] = {0, 0, 0x7fffffff, 600};  // no overflow: clamped
  EXPECT_EQ(TVistleSaver::ChannelBounds(huge, 1024, 768, 800, 600).width, INT32_MAX);
}

// All three expected rects keep the same ratios. The margins are a twentieth of the width and a
// fifteenth of the height, and the size is nine tenths of the width and nineteen twenty-fourths of
// the height, rounded down. For 1024 x 768 that is 51.2 -> 51, 51.2 -> 51, 921.6 -> 921 and 608.
TEST_F(ContentWindowTest, TheSearchPanelCoversTheSameShareOfEveryScreen) {
  EXPECT_EQ(TVistleSaver_App::SearchPanelBounds({1024, 768}), (platform::Rect{51, 51, 921, 608}));
  EXPECT_EQ(TVistleSaver_App::SearchPanelBounds({800, 600}), (platform::Rect{40, 40, 720, 475}));
  EXPECT_EQ(TVistleSaver_App::SearchPanelBounds({1920, 1080}), (platform::Rect{96, 72, 1728, 855}));
}

// Channel 0 is the quarter rect scaled as above, and channel 2's negative left gives the whole
// screen. Each of the two channels gets a black, disabled panel and a player with its module, and
// the show counts one run in the settings.
TEST_F(ContentWindowTest, TheFirstShowLaysOutTheEditionsChannelsAndStartsEach) {
  ProtectWithPassword();
  SetChannel(0, {200, 150, 600, 450});
  SetChannel(2, {-1, 0, 0, 0});
  AddModule(1, "Reading", 0);
  AddModule(2, "Picture", 2);
  OpenManager();
  Start();
  EXPECT_EQ(Form().Bounds(), (platform::Rect{0, 0, 1024, 768}));
  EXPECT_TRUE(Form().stayOnTop);
  ASSERT_EQ(toolkit_.panels.size(), 2u);
  EXPECT_EQ(toolkit_.panels[0]->bounds, (platform::Rect{256, 192, 512, 384}));
  EXPECT_EQ(toolkit_.panels[1]->bounds, (platform::Rect{0, 0, 1024, 768}));
  EXPECT_EQ(toolkit_.panels[0]->background, platform::kBlack);
  EXPECT_FALSE(toolkit_.panels[0]->enabled);  // not interactive
  ASSERT_EQ(players_.created.size(), 2u);
  EXPECT_EQ(manager_->GetPlayer(0)->GetMainRecord()->name.str(), "Reading");
  EXPECT_EQ(manager_->GetPlayer(2)->GetMainRecord()->name.str(), "Picture");
  EXPECT_EQ(settings_->runCount, 1);
}

// Channel 1 is enabled but no module is added for it, so it cannot start and gets an error line
// that begins with the product name.
TEST_F(ContentWindowTest, AChannelThatCannotStartShowsItsErrorForOnePassThenTriesAgain) {
  SetChannel(0, {0, 0, 400, 600});
  SetChannel(1, {400, 0, 800, 600});
  AddModule(1, "Reading", 0);
  OpenManager();
  settings_->productName = "Daily Stars";
  Start();
  ChannelSlot& failed = window_->channels[1];
  ASSERT_TRUE(failed.errorActive);
  EXPECT_EQ(failed.errorLine.rfind("Daily Stars: Unable to load content. ", 0), 0u)
      << failed.errorLine;
  EXPECT_FALSE(window_->errorShown);  // only channel 0 blocks keys
  // Channel 1 spans 400..800 of the design width, so on screen its box is 512 px wide.
  FakePaintBox& box = *toolkit_.paintBoxes.at(2);  // PaintBox_Main, channel 0's, channel 1's
  toolkit_.timers.Advance(60);
  FakePaintSurface painted = box.Paint();
  ASSERT_EQ(painted.texts.size(), 1u);
  // The line starts at the box's right edge, 512 in box coordinates.
  EXPECT_EQ(painted.texts[0].x, 512);
  EXPECT_EQ(painted.texts[0].style.colour, 0xFFFF00u);
  // The expected tick count treats each character as 6 px wide.
  const int width = static_cast<int>(failed.errorLine.size()) * 6;
  // One pass: from 512 until the line has left the box; then the channel is started again,
  // fails again and its line starts over.
  int ticks = 1;
  // The 10000 bound ends the loop if the marquee never returns to its start.
  while (failed.marqueeX != TForm_Saver::kMarqueeStart && ticks < 10000) {
    toolkit_.timers.Advance(60);
    ++ticks;
  }
  // ticks includes the first Advance; after that the line moves 2 px per tick across 512 + width.
  // A 40-character line is 240 px, giving (512 + 240) / 2 + 1 = 377 ticks.
  EXPECT_EQ(ticks, (512 + width) / 2 + 1);
  EXPECT_TRUE(failed.errorActive);
  // The error timer stays on because the restarted channel fails again.
  EXPECT_TRUE(window_->ErrorTimer->Enabled());
}

// No module is added, so channel 0 fails, and its error keeps HandleKeyInput from passing 'A' on.
TEST_F(ContentWindowTest, AnErrorOnChannelZeroKeepsKeysFromThePlayersUntilItHasPassed) {
  SetChannel(0, {0, 0, 800, 600});
  OpenManager();
  Start();
  EXPECT_TRUE(window_->errorShown);
  EXPECT_FALSE(window_->HandleKeyInput('A'));
}

// The binding {1, 'A', ""} lets the player take 'A'. The screen timeout of 300 s becomes an
// interactive timer of 300000 ms.
TEST_F(ContentWindowTest, ATakenKeyStartsAnInteractivePeriodOfTheScreenSaverTimeout) {
  SetChannel(0, {0, 0, 800, 600});
  AddModule(1, "Reading", 0, {{1, 'A', ""}});
  OpenManager();
  toolkit_.screen.timeout = 300;
  Start();
  window_->SetInteractive(false);  // as after an earlier period ended
  EXPECT_TRUE(Form().stayOnTop);
  Form().PressKey('A');
  EXPECT_FALSE(Closed());
  EXPECT_TRUE(window_->interactive);
  EXPECT_FALSE(Form().stayOnTop);
  EXPECT_TRUE(toolkit_.panels.at(0)->enabled);
  EXPECT_TRUE(players_.created.at(0)->lastInteractive);
  EXPECT_EQ(window_->Timer_Interactive->Interval(), 300000u);
  // 299999 ms is just short of the period, so the second press lands inside it and the full 300000
  // ms starts over.
  toolkit_.timers.Advance(299999);
  Form().PressKey('A');  // a second taken key restarts the period
  toolkit_.timers.Advance(299999);
  EXPECT_TRUE(window_->interactive);
  // Exactly 300000 ms after the second press the period ends: the window is on top again and the
  // player is told it is no longer interactive.
  toolkit_.timers.Advance(1);
  EXPECT_FALSE(window_->interactive);
  EXPECT_FALSE(window_->Timer_Interactive->Enabled());
  EXPECT_TRUE(Form().stayOnTop);
  EXPECT_FALSE(players_.created.at(0)->lastInteractive);
  EXPECT_TRUE(toolkit_.panels.at(0)->enabled);  // the panels keep their state
  Form().PressKey('B');  // not taken: the saver ends
  EXPECT_TRUE(Closed());
}

// The binding is the same as above, but with the password flag set in the registry the key ends
// the saver anyway.
TEST_F(ContentWindowTest, WithAPasswordAKeyEndsTheSaverEvenIfContentWouldTakeIt) {
  ProtectWithPassword();
  SetChannel(0, {0, 0, 800, 600});
  AddModule(1, "Reading", 0, {{1, 'A', ""}});
  OpenManager();
  Start();
  Form().PressKey('A');
  EXPECT_TRUE(Closed());
}

// A binding of kind 2 carries a command. Pressing 'W' opens it through the shell and records it in
// the ini file under [ShellExecute].
TEST_F(ContentWindowTest, ACommandFromContentOpensOutsideBehindTheCloseSaverDialog) {
  SetChannel(0, {0, 0, 800, 600});
  AddModule(1, "Reading", 0, {{2, 'W', "https://example.org/stars"}});
  OpenManager();
  Start();
  window_->SetInteractive(false);
  Form().PressKey('W');
  EXPECT_EQ(shell_.opened, (std::vector<std::string>{"https://example.org/stars"}));
  std::stringstream ini;
  ini << std::ifstream(Path("saverhost.ini")).rdbuf();
  EXPECT_EQ(ini.str(), "[ShellExecute]\nCommand=https://example.org/stars\n");
  // The saver hid itself and let the user out; the close that followed waits for the dialog.
  EXPECT_FALSE(platform::ScreenSaverRunning());
  EXPECT_FALSE(Form().visible);
  EXPECT_FALSE(Closed());
  // The dialog is the second window, and its close box asks the question in a message box. With no
  // answer queued, delivering notifications leaves the saver open. Queuing kIdYes and clicking the
  // dialog's button closes it and clears closeSaverDialog.
  ASSERT_NE(window_->closeSaverDialog, nullptr);
  FakeWindow& dialog = *toolkit_.windows.at(1);
  EXPECT_EQ(toolkit_.labels.at(0)->text, cCloseSaverDialog::kText);
  dialog.ClickCloseBox();  // answered No
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].caption, "Close Screensaver");
  EXPECT_EQ(boxes_.shown[0].text, cCloseSaverDialog::kQuestion);
  Form().DeliverNotifications();
  EXPECT_FALSE(Closed());
  boxes_.answers.push_back(platform::kIdYes);
  toolkit_.buttons.at(0)->Click();
  Form().DeliverNotifications();
  EXPECT_TRUE(Closed());
  EXPECT_EQ(window_->closeSaverDialog, nullptr);
}

// The shell cannot open this command. The ini file gets a ShellExecute= entry after the command
// line, and nothing is recorded as opened.
TEST_F(ContentWindowTest, AProgramThatCannotStartIsRecordedInTheIniFile) {
  SetChannel(0, {0, 0, 800, 600});
  AddModule(1, "Reading", 0, {{2, 'W', "no-such-program-here"}});
  OpenManager();
  Start();
  window_->SetInteractive(false);
  Form().PressKey('W');
  std::stringstream ini;
  ini << std::ifstream(Path("saverhost.ini")).rdbuf();
  EXPECT_EQ(ini.str().rfind("[ShellExecute]\nCommand=no-such-program-here\nShellExecute=", 0), 0u)
      << ini.str();
  EXPECT_TRUE(shell_.opened.empty());
}

// Posted notifications wait for DeliverNotifications and are handled in posting order. Ending
// channel 0 starts its player again, while channel 9 and the code 12345 do nothing.
TEST_F(ContentWindowTest, NotificationsAreHandledInOrder) {
  SetChannel(0, {0, 0, 800, 600});
  AddModule(1, "Reading", 0);
  OpenManager();
  Start();
  TestPlayer& player = *players_.created.at(0);
  platform::NotifyTarget& notify = Form().Notifications();
  notify.Post(platform::kNotifyChannelEnded, 0);
  notify.Post(platform::kNotifyChannelEnded, 9);  // no such channel
  notify.Post(12345, 0);                          // not this window's
  EXPECT_EQ(player.starts.size(), 1u);
  Form().DeliverNotifications();
  EXPECT_EQ(player.starts.size(), 2u);
  EXPECT_FALSE(Closed());
  // Quit closes the window and removes the player. The channel-ended notice after it starts
  // nothing, and no new player is made.
  notify.Post(platform::kNotifyQuit, 0);
  notify.Post(platform::kNotifyChannelEnded, 0);  // after the close: nothing starts
  Form().DeliverNotifications();
  EXPECT_TRUE(Closed());
  EXPECT_EQ(manager_->GetPlayer(0), nullptr);
  EXPECT_EQ(players_.created.size(), 1u);
}

// A manager that records the update cycles started on it, with a chosen due date.
class UpdateRecordingManager : public cVistleManager_App {
 public:
  // This manager is built with false, like OpenManager's. Its overrides let the test see whether
  // the first show starts an update, and in which download mode.
  explicit UpdateRecordingManager(bool due) : cVistleManager_App(false), due(due) {}
  bool IsUpdateDue() override { return due; }
  void StartUpdate(platform::NotifyTarget*, std::uint8_t downloadMode) override {
    modes.push_back(downloadMode);
  }
  bool due;
  std::vector<std::uint8_t> modes;
};

TEST_F(ContentWindowTest, TheFirstShowStartsAnUpdateOnlyWhenDueAndAutomatic) {
  SetChannel(0, {0, 0, 800, 600});
  AddModule(1, "Reading", 0);
  struct Case {
    bool due;
    std::int32_t syncMethod;
    bool starts;
  };
  // An update starts only when it is due and the sync method is 0. When it is not due, or with
  // method 1 (the fixture's default), none starts.
  for (const Case& c : {Case{true, 0, true}, Case{false, 0, false}, Case{true, 1, false}}) {
    SCOPED_TRACE(testing::Message() << "due " << c.due << ", sync method " << c.syncMethod);
    settings_->syncMethod = c.syncMethod;
    UpdateRecordingManager manager(c.due);
    Start();
    // A started update downloads silently (mode 1); the channels still start.
    EXPECT_EQ(manager.modes, c.starts ? std::vector<std::uint8_t>{1} : std::vector<std::uint8_t>{});
    EXPECT_NE(manager.GetPlayer(0), nullptr);
    // The window is destroyed here, while this round's manager still exists, before the next
    // round's Start makes a new one.
    window_.reset();
  }
}

// A manager whose update cycle is still transferring a file.
class TransferringManager : public cVistleManager_App {
 public:
  // Reports a transfer of 40 of 200 on vistle.syn until OnTransferDone runs. OnTransferDone
  // records each result and throws when fail is set, which leaves transferring true.
  TransferringManager() : cVistleManager_App(false) {}
  bool HasTransfer() override { return transferring; }
  std::string GetTransferItem() override { return "vistle.syn"; }
  std::string GetTransferStatus() override { return "Receiving"; }
  std::uint32_t GetProgress() override { return 40; }
  std::uint32_t GetProgressMax() override { return 200; }
  void SetAskDisconnect(bool ask) override { askDisconnect = ask; }
  void CancelTransfer() override { ++cancels; }
  bool OnTransferDone(std::int32_t result) override {
    results.push_back(result);
    if (fail) throw std::runtime_error("boom");
    transferring = false;
    return false;
  }
  bool transferring = true, askDisconnect = false, fail = false;
  int cancels = 0;
  std::vector<std::int32_t> results;
};

// Escape during a transfer hides the window and stops the players but neither closes nor quits.
// The progress dialog stays up until the transfer ends.
TEST_F(ContentWindowTest, ClosingWhileATransferRunsKeepsTheProcessBehindTheProgressDialog) {
  SetChannel(0, {0, 0, 800, 600});
  AddModule(1, "Reading", 0);
  auto manager = std::make_unique<TransferringManager>();
  TransferringManager& transfer = *manager;
  Start();
  Form().PressKey(platform::kVkEscape);
  EXPECT_FALSE(Closed());
  EXPECT_EQ(toolkit_.app.quitCount, 0);
  EXPECT_FALSE(Form().visible);
  EXPECT_EQ(manager->GetPlayer(0), nullptr);
  EXPECT_TRUE(transfer.askDisconnect);
  TForm_DownloadProgress* progress = GetDownloadProgress();
  ASSERT_NE(progress, nullptr);
  EXPECT_TRUE(progress->Form().Visible());
  EXPECT_EQ(progress->TxtProcess->Text(), "Downloading files...");
  EXPECT_EQ(progress->TxtActivity->Text(), "vistle.syn");
  // After a second on the timers, the activity line shows the transfer status instead of the item,
  // and the bar shows 40 of 200.
  toolkit_.timers.Advance(1000);
  EXPECT_EQ(progress->TxtActivity->Text(), "Receiving");
  auto& bar = static_cast<FakeProgressBar&>(*progress->BarProgress);
  EXPECT_EQ(bar.maximum, 200);
  EXPECT_EQ(bar.position, 40);
  // Cancel in the progress dialog, confirmed: the transfer is cancelled and its end closes.
  boxes_.answers.push_back(platform::kIdYes);
  static_cast<FakeButton&>(*progress->BtnCancel).Click();
  EXPECT_EQ(boxes_.shown.back().text, "Are you sure you want to cancel downloading?");
  Form().DeliverNotifications();
  EXPECT_EQ(transfer.cancels, 1);
  // The transfer's end with result -1 goes to OnTransferDone, which returns false. The window then
  // closes and quits the application once.
  Form().Notifications().Post(platform::kNotifyTransferDone, -1);
  Form().DeliverNotifications();
  EXPECT_EQ(transfer.results, (std::vector<std::int32_t>{-1}));
  EXPECT_TRUE(Closed());
  EXPECT_EQ(toolkit_.app.quitCount, 1);
  // Destroying the window also removes the progress dialog.
  window_.reset();
  EXPECT_EQ(GetDownloadProgress(), nullptr);
}

// OnTransferDone throws here. Its text follows the item name in a single message box, and the
// window stays open.
TEST_F(ContentWindowTest, AFailedTransferEndIsShownAndChangesNothingElse) {
  SetChannel(0, {0, 0, 800, 600});
  auto manager = std::make_unique<TransferringManager>();
  manager->fail = true;
  Start();
  Form().Notifications().Post(platform::kNotifyTransferDone, 0);
  Form().DeliverNotifications();
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].text, "Error downloading vistle.syn. boom");
  EXPECT_FALSE(Closed());
  window_.reset();
}

}  // namespace
