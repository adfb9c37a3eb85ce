// The content window: channels, their error lines, interaction, commands from content, the
// download that outlives the saver, notifications and the preview picture.
#include "host/vistle_saver.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <exception>
#include <stdexcept>

#include "engine/pak_ops.h"
#include "engine/vistle_manager.h"
#include "engine/vistle_player.h"
#include "foundation/log.h"
#include "foundation/paths.h"
#include "host/ini_write.h"
#include "host/open_command.h"
#include "host/saver_queries.h"
#include "pak/pak_saver.h"
#include "platform/cursor.h"
#include "platform/message_box.h"
#include "platform/screen_saver_flag.h"
#include "platform/toolkit.h"
#include "platform/virtual_keys.h"
#include "settings/vistle_settings.h"
#include "update/ui/transfer_steps.h"

namespace {

// The interval, in milliseconds as for Timer_Interactive's seconds times 1000, at which a download
// that outlived the close refreshes its progress view.
constexpr unsigned kExitInterval = 1000;
// The ini section in which RunCommand records the command it opened and, when opening fails, the
// error text.
constexpr const char* kShellSection = "ShellExecute";

// Channel numbers that come from the manager or from notifications are checked against the eight
// slots before they index channels[].
bool IsChannel(std::intptr_t channel) {
  return channel >= 0 && channel < 8;
}

}  // namespace

cVistleManager* TVistleSaver::Manager() {
  return GetVistleManager();
}

// Timer_Exit starts disabled, and only ContinueTransferAfterClose enables it. Timer_Interactive
// gets its interval only when HandleKeyInput arms it. Posted notifications reach OnNotify.
TVistleSaver::TVistleSaver() : saverPakPath(ProgramPath()), iniPath(ProgramIniPath()) {
  if (cVistleSettings* settings = GetVistleSettings()) errorPrefix = settings->productName;
  platform::Toolkit& toolkit = platform::GetToolkit();
  Timer_Exit = toolkit.CreateTimer();
  Timer_Exit->SetInterval(kExitInterval);
  Timer_Exit->SetEnabled(false);
  Timer_Exit->SetHandler([this] { Timer_ExitTimer(); });
  Timer_Interactive = toolkit.CreateTimer();
  Timer_Interactive->SetEnabled(false);
  Timer_Interactive->SetHandler([this] { Timer_InteractiveTimer(); });
  window_->SetNotifyHandler([this](int code, std::intptr_t argument) { OnNotify(code, argument); });
}

// The global download progress is cleared only when it is the view this window owns, so a view
// installed by someone else stays.
TVistleSaver::~TVistleSaver() {
  if (progress && GetDownloadProgress() == progress.get()) SetDownloadProgress(nullptr);
  // The players' controls live inside the channel panels: they go first.
  if (cVistleManager* manager = Manager()) manager->ReleaseChannels();
}

// In full screen outside a hack window, the window covers the monitor before it becomes visible.
void TVistleSaver::Show() {
  // A window embedded into a preview or a daemon's window was shown by the embedding.
  const bool embedded = runMode == RunMode::Preview || GetStartupState().hackWindow;
  if (!embedded) {
    if (runMode == RunMode::FullScreen) window_->CoverMonitor();
    window_->SetVisible(true);
  }
  FormShow();
}

// The shown flag makes this run once. Modes other than full screen only size the main paint box
// and start nothing. Any exception becomes channel 0's error line.
void TVistleSaver::FormShow() {
  if (shown) return;
  shown = true;
  try {
    TForm_Saver::FormShow();
    if (runMode != RunMode::FullScreen) {
      const platform::Rect bounds = window_->Bounds();
      PaintBox_Main->SetBounds({0, 0, bounds.width, bounds.height});
      return;
    }
    // A hack window keeps the size the daemon gave it.
    if (!GetStartupState().hackWindow) {
      const platform::Size screen = platform::GetToolkit().GetScreen().MonitorSize();
      window_->SetBounds({0, 0, screen.width, screen.height});
    }
    const platform::Rect bounds = window_->Bounds();
    PaintBox_Main->SetBounds({0, 0, bounds.width, bounds.height});
    // With channel 0 already showing an error line, no content starts, but a due automatic update
    // still runs when data exists.
    if (errorShown) {
      cVistleManager* manager = Manager();
      if (manager && manager->HasData() && manager->IsUpdateDue() && UpdatesAutomatically()) {
        StartUpdate();
      }
    } else {
      StartContent();
    }
  } catch (const std::exception& error) {
    LogMessage(LOG_ERROR, "%s", std::string("Error in screensaver startup. ") + error.what());
    SetChannelError(0, error.what());
  } catch (...) {
    LogMessage(LOG_ERROR, "Unknow error in screensaver startup.");
    SetChannelError(0, "Error initializing screensaver.");
  }
}

// Without a manager or its data, only the start-up error line shows. Whether an update is due is
// read before the channels start. The update starts after them, unless a close has begun.
void TVistleSaver::StartContent() {
  cVistleManager* manager = Manager();
  if (!manager || !manager->HasData()) {
    SetChannelError(0, StartupErrorText());
    return;
  }
  const platform::Rect bounds = window_->Bounds();
  CreateChannelWindows(bounds.width, bounds.height, kDesignWidth, kDesignHeight);
  const bool due = manager->IsUpdateDue();
  for (int channel = 0; channel < 8; ++channel) {
    if (channels[channel].exists) StartChannel(channel);
  }
  if (!closing && due && UpdatesAutomatically()) StartUpdate();
}

// Automatic updates need settings whose syncMethod is 0; without settings the answer is false.
bool TVistleSaver::UpdatesAutomatically() {
  cVistleSettings* settings = GetVistleSettings();
  return settings && settings->syncMethod == 0;
}

// Called after StartContent found a manager. Without a cPakOps index no channel windows are made,
// and the exists flags keep their values.
void TVistleSaver::CreateChannelWindows(int width, int height, int designWidth,
                                        int designHeight) {
  auto* index = dynamic_cast<cPakOps*>(Manager()->GetIndex());
  if (!index) return;
  const PakEdition& edition = index->CurrentEdition();
  for (int channel = 0; channel < 8; ++channel) {
    channels[channel].exists = edition.channels[channel].enabled != 0;
    if (channels[channel].exists) {
      CreateChannelWindow(channel, width, height, designWidth, designHeight);
    }
  }
}

// Design coordinates scale to the window: rect {100,50,500,350} in a 1600x900 window with an
// 800x600 design gives x 200, y 75, width 800, height 450. Integer division truncates. Any
// negative coordinate means the whole window.
platform::Rect TVistleSaver::ChannelBounds(const std::int32_t rect[4], int width, int height,
                                           int designWidth, int designHeight) {
  if (rect[0] < 0 || rect[1] < 0 || rect[2] < 0 || rect[3] < 0) return {0, 0, width, height};
  // Wide enough that no product of a window size and a design coordinate overflows; a result
  // beyond what a bound holds is clamped.
  auto scale = [](std::int64_t size, std::int64_t value, std::int64_t design) {
    // The product is formed in 64 bits before dividing, then clamped into int.
    return static_cast<int>(std::clamp<std::int64_t>(size * value / design, INT32_MIN, INT32_MAX));
  };
  return {scale(width, rect[0], designWidth), scale(height, rect[1], designHeight),
          scale(width, static_cast<std::int64_t>(rect[2]) - rect[0], designWidth),
          scale(height, static_cast<std::int64_t>(rect[3]) - rect[1], designHeight)};
}

// The paint box is reset before the panel is replaced, so the child goes before the panel it lives
// in. Both are enabled only while interactive, and the paint handler draws the channel's error
// line.
void TVistleSaver::CreateChannelWindow(int channel, int width, int height, int designWidth,
                                       int designHeight) {
  auto* index = dynamic_cast<cPakOps*>(Manager()->GetIndex());
  if (!index) return;
  const PakRect& r = index->CurrentEdition().channels[channel].rect;
  const std::int32_t rect[4] = {r.left, r.top, r.right, r.bottom};
  const platform::Rect bounds = ChannelBounds(rect, width, height, designWidth, designHeight);
  platform::Toolkit& toolkit = platform::GetToolkit();
  ChannelSlot& slot = channels[channel];
  slot.paintBox.reset();
  slot.panel = toolkit.CreatePanel(*window_, bounds);
  slot.panel->SetBackground(platform::kBlack);
  slot.panel->SetEnabled(interactive);
  slot.paintBox = toolkit.CreatePaintBox(*slot.panel, {0, 0, bounds.width, bounds.height});
  slot.paintBox->SetBackground(platform::kBlack);
  slot.paintBox->SetEnabled(interactive);
  slot.paintBox->SetPaintHandler(
      [this, channel](platform::PaintSurface& surface) { PaintChannel(channel, surface); });
}

// The sound setting is 0 without settings. A load failure becomes the channel's scrolling error
// line. When that line wraps, OnChannelMarqueeWrapped tries the channel again.
void TVistleSaver::StartChannel(int channel) {
  cVistleManager* manager = Manager();
  if (!manager) return;
  cVistleSettings* settings = GetVistleSettings();
  try {
    manager->PlayNext(channel, &window_->Notifications(), channels[channel].panel.get(),
                      interactive, settings ? settings->sound : 0);
  } catch (const std::exception& error) {
    SetChannelError(channel, std::string("Unable to load content. ") + error.what());
  } catch (...) {
    SetChannelError(channel, "Unable to load content.");
  }
}

// Only std::exception is caught here.
void TVistleSaver::StartUpdate() {
  try {
    if (cVistleManager* manager = Manager()) manager->StartUpdate(&window_->Notifications(), 1);
  } catch (const std::exception&) {
    // Content goes on without the update; the next start tries again.
  }
}

bool TVistleSaver::IsTransferRunning() {
  cVistleManager* manager = Manager();
  return manager && manager->HasTransfer();
}

// Stay-on-top applies only to a full-screen window of its own. It is off while the user interacts.
void TVistleSaver::ApplyStayOnTop() {
  if (runMode == RunMode::FullScreen && !GetStartupState().hackWindow) {
    window_->SetStayOnTop(!interactive);
  }
}

void TVistleSaver::SetInteractive(bool on) {
  interactive = on;
  ApplyStayOnTop();
  for (ChannelSlot& slot : channels) {
    if (slot.panel) slot.panel->SetEnabled(on);
  }
  if (cVistleManager* manager = Manager()) manager->SetInteractive(on);
}

// A one-shot timer that disables itself. Unlike SetInteractive(false), it leaves the panels'
// enabled state as it is.
void TVistleSaver::Timer_InteractiveTimer() {
  Timer_Interactive->SetEnabled(false);
  interactive = false;
  ApplyStayOnTop();
  if (cVistleManager* manager = Manager()) manager->SetInteractive(false);
}

// Outside interactive mode the base form decides. Inside it, motion only updates the pointer and
// is reported as not handled.
bool TVistleSaver::OnPointerMotion(platform::Point screen) {
  if (!interactive) return TForm_Saver::OnPointerMotion(screen);
  UpdatePointer(false);
  return false;
}

bool TVistleSaver::OnButtonDown(platform::MouseButton button) {
  if (!interactive) return TForm_Saver::OnButtonDown(button);
  return false;
}

// Escape always takes the base form's path, even while interactive.
bool TVistleSaver::OnKeyDown(unsigned key) {
  if (!interactive || key == platform::kVkEscape) return TForm_Saver::OnKeyDown(key);
  // The answer only tells whether the key went to a player already; otherwise the focused
  // control receives it as usual.
  return HandleKeyInput(key);
}

// Answer 1 makes the saver interactive, focuses the channel's control, forwards the key and arms
// Timer_Interactive from the screen-saver timeout: 300 s gives 300000 ms, and 0 or less falls back
// to 60 s. Answer 2 runs the command the content put in the buffer.
bool TVistleSaver::HandleKeyInput(unsigned key) {
  cVistleManager* manager = Manager();
  if (errorShown || !manager) return false;
  char command[kCommandSize] = {};
  int channel = -1;
  const std::uint8_t answer = manager->HandleKey(key, command, &channel);
  // The channel is checked before any answer is used, so a key that reached no channel does
  // nothing.
  if (!IsChannel(channel)) return false;
  if (answer == 1) {
    SetInteractive(true);
    if (platform::Control* control = manager->GetControl(channel)) {
      control->SetFocus();
      control->SendChar(key);
    }
    const int seconds = platform::GetToolkit().GetScreen().ScreenSaverTimeout();
    Timer_Interactive->SetInterval(static_cast<unsigned>(seconds > 0 ? seconds : 60) * 1000);
    Timer_Interactive->SetEnabled(true);
    return true;
  }
  if (answer != 2) return false;
  std::string resolved;
  // strnlen keeps the read inside the buffer when the content left no NUL.
  const std::string text(command, strnlen(command, sizeof command));
  // When the string cannot be resolved, nothing is shown, run or counted.
  if (!cPakFile::ResolveRegistryString(text, text, resolved, kCommandSize)) return false;
  ShowCloseSaverDialog();
  RunCommand(resolved, "");
  if (cVistlePlayer* player = manager->GetPlayer(channel)) {
    if (VistleRecord* record = player->GetMainRecord()) manager->GetIndex()->CountClick(*record);
  }
  return false;
}

// Command is written before the open, and the ShellExecute key only when OpenCommand returns an
// error text. The busy cursor lasts only for the open itself.
void TVistleSaver::RunCommand(const std::string& file, const std::string& parameters) {
  WriteIniValue(iniPath, kShellSection, std::nullopt, std::nullopt);
  WriteIniValue(iniPath, kShellSection, std::string("Command"), file);
  GetStartupState().startupForeground = 0;
  std::optional<std::string> error;
  {
    // Clears the startup foreground before the open.
    platform::BusyCursor busy;
    error = OpenCommand(file, parameters);
  }
  if (error) WriteIniValue(iniPath, kShellSection, std::string("ShellExecute"), *error);
}

// Acts only while the system flag says the saver runs. Clearing the flag and hiding the window
// come before the dialog. Its callback posts kNotifyCloseSaver, so the close runs later from
// OnNotify and not inside the dialog's own callback.
void TVistleSaver::ShowCloseSaverDialog() {
  if (!platform::ScreenSaverRunning()) return;
  // Lets the user switch to the program the saver started.
  platform::SetScreenSaverRunning(false);
  window_->SetVisible(false);
  verifyingPassword = true;
  closeSaverDialog =
      CreateCloseSaverDialog([this] { window_->Notifications().Post(kNotifyCloseSaver, 0); });
}

void TVistleSaver::OnNotify(int code, std::intptr_t argument) {
  switch (code) {
    case platform::kNotifyTransferDone:
      OnTransferFinished(static_cast<std::int32_t>(argument));
      break;
    case platform::kNotifyCancelConfirmed:
      CancelTransfer();
      break;
    case platform::kNotifyChannelEnded:
      // The argument is checked as a channel before the narrowing cast.
      if (IsChannel(argument)) OnChannelFinished(static_cast<int>(argument));
      break;
    case platform::kNotifyQuit:
      Close();
      break;
    case platform::kNotifyKeyDown:
      OnKeyDown(static_cast<unsigned>(argument));
      break;
    case kNotifyCloseSaver:
      // The dialog goes first; otherwise FormCloseQuery would refuse the close while the dialog is
      // visible.
      closeSaverDialog.reset();
      Close();
      break;
    default:
      break;
  }
}

// A failed step shows a message box and leaves the window open. The window closes only when no
// more transfers follow and Timer_Exit is enabled, which means a close already turned into a
// background download.
void TVistleSaver::OnTransferFinished(std::int32_t result) {
  cVistleManager* manager = Manager();
  if (!manager) return;
  bool more = false;
  try {
    more = manager->OnTransferDone(result);
  } catch (const std::exception& error) {
    platform::GetMessageBoxes().Show(
        window_.get(), "",
        "Error downloading " + manager->GetTransferItem() + ". " + error.what(),
        platform::MessageIcon::Error);
    return;
  } catch (...) {
    platform::GetMessageBoxes().Show(
        window_.get(), "",
        "An unknown error occurred while downloading " + manager->GetTransferItem() + ".",
        platform::MessageIcon::Error);
    return;
  }
  if (!more && Timer_Exit->Enabled()) Close();
}

void TVistleSaver::CancelTransfer() {
  if (cVistleManager* manager = Manager()) manager->CancelTransfer();
}

// A channel that ended plays its next item.
void TVistleSaver::OnChannelFinished(int channel) {
  // After the close the channels are released for good; a late end changes nothing.
  if (closing) return;
  StartChannel(channel);
}

// Once a close is accepted here, the channels are released and a full-screen window is minimized.
// A running transfer defers the close: the window hides, progress shows, and OnTransferFinished
// closes later. An exception while letting go still accepts the close.
bool TVistleSaver::FormCloseQuery() {
  if (closing) return true;
  if (closeSaverDialog && closeSaverDialog->Visible()) return false;
  if (!TForm_Saver::FormCloseQuery()) return false;
  try {
    if (cVistleManager* manager = Manager()) manager->ReleaseChannels();
    if (runMode == RunMode::FullScreen && !GetStartupState().hackWindow) window_->Minimize();
    if (IsTransferRunning()) {
      ContinueTransferAfterClose();
      return false;
    }
  } catch (const std::exception&) {
    // The saver ends whatever failed while it let go of its content.
  }
  return true;
}

// Reached only when IsTransferRunning found a manager. An already installed progress view is
// reused; otherwise this window creates, owns and installs one, and the destructor uninstalls it.
void TVistleSaver::ContinueTransferAfterClose() {
  cVistleManager* manager = Manager();
  manager->SetAskDisconnect(true);
  TForm_DownloadProgress* shown = GetDownloadProgress();
  if (!shown) {
    progress = std::make_unique<TForm_DownloadProgress>(window_.get(), window_.get());
    shown = progress.get();
    SetDownloadProgress(shown);
  }
  shown->Show();
  shown->SetProcessText("Downloading files...");
  shown->SetActivityText(manager->GetTransferItem());
  window_->SetVisible(false);
  Timer_Exit->SetEnabled(true);
}

// The progress view refreshes only while it is visible.
void TVistleSaver::Timer_ExitTimer() {
  cVistleManager* manager = Manager();
  TForm_DownloadProgress* shown = GetDownloadProgress();
  if (!manager || !shown || !shown->Form().Visible()) return;
  ShowTransferProgress(*manager, *shown);
}

// Without a manager, the base form's single error display is used. Otherwise the line waits at
// kMarqueeStart until ErrorTimerTimer places it at the box's right edge.
void TVistleSaver::SetChannelError(int channel, const std::string& text) {
  if (!Manager()) {
    ShowError(text);
    return;
  }
  ChannelSlot& slot = channels[channel];
  if (channel == 0) errorShown = true;
  ErrorTimer->SetEnabled(true);
  slot.marqueeX = kMarqueeStart;
  slot.errorActive = true;
  slot.errorLine = JoinErrorLine(text);
}

// ErrorTimer stops only when no slot still has an active error line.
void TVistleSaver::ClearChannelError(int channel) {
  if (!Manager()) return;
  if (channel == 0) errorShown = false;
  channels[channel].errorActive = false;
  for (const ChannelSlot& slot : channels) {
    if (slot.errorActive) return;
  }
  ErrorTimer->SetEnabled(false);
}

// Each tick moves each active line left by kMarqueeStep, once drawX has kept the position to
// paint. In a box 400 wide with text 600 wide, the line starts at x 400 and wraps once x falls
// below -600; the channel is then cleared and started again.
void TVistleSaver::ErrorTimerTimer() {
  if (!Manager()) {
    TForm_Saver::ErrorTimerTimer();
    return;
  }
  for (int channel = 0; channel < 8; ++channel) {
    ChannelSlot& slot = channels[channel];
    // Channel 0's line shows on the window itself when its channel never got a panel.
    platform::PaintBox* box = slot.paintBox ? slot.paintBox.get()
                              : channel == 0 ? PaintBox_Main.get() : nullptr;
    if (!box || !slot.errorActive) continue;
    const int width = box->Bounds().width;
    if (slot.marqueeX == kMarqueeStart) slot.marqueeX = width;
    slot.drawX = slot.marqueeX;
    box->Invalidate();
    slot.marqueeX -= kMarqueeStep;
    // textWidth is what the last paint measured.
    if (slot.marqueeX + slot.textWidth < 0) {
      slot.marqueeX = width;
      OnChannelMarqueeWrapped(channel);
    }
  }
}

// A channel that fails again sets its error anew, so a failing channel retries once per pass of
// its line.
void TVistleSaver::OnChannelMarqueeWrapped(int channel) {
  ClearChannelError(channel);
  StartChannel(channel);
}

// Nothing is drawn until the timer has placed the line. The measured width is kept for the wrap
// test.
void TVistleSaver::PaintChannel(int channel, platform::PaintSurface& surface) {
  ChannelSlot& slot = channels[channel];
  if (!slot.errorActive || slot.marqueeX == kMarqueeStart) return;
  slot.textWidth =
      surface.DrawText(slot.drawX, 0, slot.errorLine, {kChannelErrorColour, true}).width;
}

// Channel 0's line is drawn on the main box only when that channel has no paint box of its own.
void TVistleSaver::PaintBox_MainPaint(platform::PaintSurface& surface) {
  if (runMode == RunMode::Preview) {
    PaintPreview(surface);
  } else if (!Manager()) {
    TForm_Saver::PaintBox_MainPaint(surface);
  } else if (!channels[0].paintBox) {
    PaintChannel(0, surface);
  }
}

// The picture loads at the first paint. After a failure, previewLoaded_ stays false, so each later
// paint tries again.
void TVistleSaver::PaintPreview(platform::PaintSurface& surface) {
  if (!previewLoaded_) LoadPreviewImage();
  if (previewLoaded_) previewImage.Draw(surface, 0, 0);
}

// A negative preview index is thrown and, like any other failure, only logged; nothing propagates
// to the paint.
void TVistleSaver::LoadPreviewImage() {
  try {
    cPakFile_Saver pak(saverPakPath, true, 0, PAK_COMPRESSION_ZLIB, PAK_READ);
    const std::int32_t index = pak.Info().Record().previewIndex;
    if (index < 0) throw std::runtime_error("The program file holds no preview picture.");
    cPakImage picture(&pak, true, index);
    // Into the user's cache: the program's own folder may be read-only.
    picture.Extract(UserCacheFolder());
    previewImage.Load(0, picture.Record().imageType, picture.ExtractedPath());
    previewLoaded_ = true;
  } catch (...) {
    LogMessage(LOG_ERROR, "TVistleSaver - exception thrown while loading preview image.");
  }
}
