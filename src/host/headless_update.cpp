// One whole update cycle without a window, for `saverhost --update`.
#include "host/headless_update.h"

#include <csignal>
#include <ostream>
#include <stdexcept>

#include "engine/vistle_manager_app.h"
#include "host/console_notify.h"
#include "settings/vistle_settings_app.h"

namespace {

constexpr int kProgressMilliseconds = 1000;  // as often as the progress dialog's timer

// Set by SIGINT and SIGTERM: the cycle then cancels its transfer and ends cleanly, so an
// interrupted run (Ctrl-C, or a cron job's time limit) leaves no partial file behind.
volatile std::sig_atomic_t interrupted = 0;

extern "C" void OnInterrupt(int) {
  interrupted = 1;
}

void CatchInterrupts() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

void PrintProgress(cVistleManager& manager, std::ostream& out) {
  out << "[" << manager.GetProgress() << "/" << manager.GetProgressMax() << "] "
      << manager.GetTransferStatus() << std::endl;
}

}  // namespace

int RunUpdateCycle(cVistleManager& manager, std::uint8_t downloadMode, std::ostream& out,
                   std::ostream& err) {
  cConsoleNotifyTarget window;
  bool failed = false;
  manager.StartUpdate(&window, downloadMode);
  while (manager.HasTransfer()) {
    if (interrupted) {
      interrupted = 0;
      out << "Cancelling the update." << std::endl;
      manager.CancelTransfer();
    }
    auto posted = window.Wait(kProgressMilliseconds);
    if (!posted) {
      PrintProgress(manager, out);
      continue;
    }
    if (posted->first != platform::kNotifyTransferDone) continue;
    // The result travels as a 32-bit value: -1 arrives as its low 32 bits.
    const auto result = static_cast<std::int32_t>(posted->second);
    const std::string item = manager.GetTransferItem();
    if (result == 0) {
      out << "Done: " << item << std::endl;
    } else {
      failed = true;
      err << "Error downloading " << item << ". " << manager.GetTransferError() << std::endl;
    }
    try {
      manager.OnTransferDone(result);
    } catch (const std::exception& error) {
      // Nothing would post again: the cycle ends here instead of waiting for ever.
      failed = true;
      err << "Error downloading " << item << ". " << error.what() << std::endl;
      manager.EndUpdate();
    }
  }
  out << (failed ? "Update failed." : "Update finished.")
      << (manager.WasChanged() ? " New content was installed." : " No new content.") << std::endl;
  return failed ? 1 : 0;
}

int RunHeadlessUpdate(std::uint8_t downloadMode, std::ostream& out, std::ostream& err) {
  CatchInterrupts();
  try {
    cVistleSettings_App settings;
    settings.Load();
    // An update writes the data pak, so it is never opened read-only here.
    cVistleManager_App manager(false);
    return RunUpdateCycle(manager, downloadMode, out, err);
  } catch (const std::exception& error) {
    err << "Error in screensaver startup. " << error.what() << std::endl;
  } catch (...) {
    err << "Error in screensaver startup. Unknown exception." << std::endl;
  }
  return 1;
}
