// Start-up and shutdown of one saver run, in their fixed order.
#include "host/saver_startup.h"

#include <cstdlib>
#include <exception>

#include "engine/vistle_manager_app.h"
#include "foundation/log.h"
#include "host/vistle_saver_app.h"
#include "platform/foreign_windows.h"
#include "platform/message_box.h"
#include "platform/screen_saver_flag.h"
#include "platform/toolkit.h"
#include "settings/ui/settings_form_app.h"
#include "settings/vistle_settings_app.h"

namespace {

// Picks the mode and fills the start-up state; a hack's window was checked by the entry.
void ChooseMode(const std::vector<std::string>& words) {
  platform::ForeignWindows& windows = platform::GetForeignWindows();
  StartupState& state = GetStartupState();
  const std::optional<WindowId> hack =
      ParseHackWindow(words, std::getenv("XSCREENSAVER_WINDOW"), windows.RootWindowId());
  if (!hack) {
    ParseCommandLine(JoinCommandLine(words),
                     [&windows](WindowId id) { return windows.Exists(id); });
    return;
  }
  state.mode = RunMode::FullScreen;
  state.hackWindow = *hack;
}

}  // namespace

bool cSaverStartup::HackWindowExists(const std::vector<std::string>& words) {
  platform::ForeignWindows& windows = platform::GetForeignWindows();
  const std::optional<WindowId> hack =
      ParseHackWindow(words, std::getenv("XSCREENSAVER_WINDOW"), windows.RootWindowId());
  return !hack || (*hack && windows.Exists(*hack));
}

void cSaverStartup::LoadSettingsAndManager(const std::vector<std::string>& words) {
  ChooseMode(words);
  const RunMode mode = GetStartupState().mode;
  if (mode == RunMode::FullScreen) platform::SetScreenSaverRunning(true);
  try {
    settings_ = std::make_unique<cVistleSettings_App>();
    settings_->Load();
  } catch (const std::exception& error) {
    if (mode == RunMode::Configure) throw;
    StartupErrorText() = error.what();
    settings_.reset();
    return;
  } catch (...) {
    if (mode == RunMode::Configure) throw;
    StartupErrorText() = "Unkown exception received while loading settings.";
    settings_.reset();
    return;
  }
  if (mode == RunMode::Preview || mode == RunMode::ChangePassword) return;
  try {
    manager_ = std::make_unique<cVistleManager_App>(mode == RunMode::FullScreen);
  } catch (const std::exception& error) {
    if (mode == RunMode::Configure) throw;
    StartupErrorText() = error.what();
  } catch (...) {
    if (mode == RunMode::Configure) throw;
    StartupErrorText() = kDataFilesMissing;
  }
}

bool cSaverStartup::CreateWindowsForMode() {
  const StartupState& state = GetStartupState();
  switch (state.mode) {
    case RunMode::FullScreen:
      window_ = std::make_unique<TVistleSaver_App>();
      if (state.hackWindow) {
        // The daemon's window: the saver fills it and ends with it.
        window_->Form().SetHostDestroyedHandler([this] { window_->Close(); });
        if (!window_->Form().EmbedInto(state.hackWindow)) return false;
      }
      window_->Show();
      return true;
    case RunMode::Preview:
      // Without a preview window there is nothing to draw into.
      if (!state.parentWindow) return false;
      window_ = std::make_unique<TVistleSaver_App>();
      window_->Form().SetHostDestroyedHandler([this] { window_->Close(); });
      if (!window_->Form().EmbedInto(state.parentWindow)) return false;
      window_->Show();
      return true;
    case RunMode::ChangePassword:
      // Passwords belong to the desktop's own locker here: there is no dialog to run.
      return false;
    case RunMode::Configure:
      // The dialog runs its own loop; when it closes, the program ends.
      if (manager_ && settings_) RunSettingsDialog(*manager_, *settings_);
      return false;
  }
  return false;
}

void cSaverStartup::Shutdown() {
  // The players' controls live in the window, and leaving the window stops them.
  window_.reset();
  if (GetStartupState().mode == RunMode::FullScreen) platform::SetScreenSaverRunning(false);
  // The manager stores the run's counters through the settings, so it goes first.
  manager_.reset();
  settings_.reset();
}

cSaverStartup::cSaverStartup() = default;

cSaverStartup::~cSaverStartup() {
  Shutdown();
}
