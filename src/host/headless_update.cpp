// `saverhost --update`: one update cycle without a window, for cron jobs and administrators.
#include "host/headless_update.h"

#include <csignal>
#include <memory>
#include <ostream>
#include <stdexcept>

#include "engine/vistle_manager_app.h"
#include "foundation/file_finder.h"
#include "foundation/lock_file.h"
#include "host/console_notify.h"
#include "host/installation_check.h"
#include "host/stop_signals.h"
#include "settings/vistle_settings_app.h"

namespace {

constexpr int kProgressMilliseconds = 1000;  // as often as the progress dialog's timer
// How long the cycle waits for a notification before it looks at the interrupt flag again: a
// signal ends the cycle well within 100 ms.
constexpr int kSignalCheckMilliseconds = 20;

// The transfer's item as the user knows it: the cycle's own two transfers get plain names (the
// download log keeps the internal ones); a module keeps its name.
std::string Spoken(const std::string& item) {
  if (item == "Vistle list") return "the content list";
  if (item == "Statistics") return "the statistics";
  return item;
}

void PrintProgress(cVistleManager& manager, std::ostream& out) {
  const std::string item = Spoken(manager.GetTransferItem());
  if (manager.GetWorkMax() > 0) {
    out << "[" << manager.GetProgress() << "/" << manager.GetProgressMax() << "] " << item
        << std::endl;
  } else {
    // A download of unknown length: a fraction would mean nothing, the bytes so far do.
    out << "[" << manager.GetWorkPosition() << " bytes] " << item << std::endl;
  }
}

// Hands one finished transfer back to the manager; false when it or what followed failed.
bool OnTransferDone(cVistleManager& manager, std::int32_t result, std::ostream& out,
                    std::ostream& err) {
  const std::string item = Spoken(manager.GetTransferItem());
  bool ok = result == 0;
  if (ok) {
    out << "Done: " << item << std::endl;
  } else {
    err << "Error transferring " << item << ". " << manager.GetTransferError() << std::endl;
  }
  try {
    manager.OnTransferDone(result);
  } catch (const std::exception& error) {
    // Nothing would post again: the cycle ends here instead of waiting for ever.
    ok = false;
    err << "Error transferring " << item << ". " << error.what() << std::endl;
    manager.EndUpdate();
  }
  return ok;
}

}  // namespace

int RunUpdateCycle(cVistleManager& manager, std::uint8_t downloadMode, std::ostream& out,
                   std::ostream& err) {
  cConsoleNotifyTarget window;
  bool failed = false;
  int quiet = 0;
  manager.StartUpdate(&window, downloadMode);
  while (manager.HasTransfer()) {
    if (TakeStopRequest()) {
      out << "Cancelling the update." << std::endl;
      manager.CancelTransfer();
    }
    auto posted = window.Wait(kSignalCheckMilliseconds);
    if (!posted) {
      quiet += kSignalCheckMilliseconds;
      if (quiet >= kProgressMilliseconds) {
        quiet = 0;
        PrintProgress(manager, out);
      }
      continue;
    }
    if (posted->first != platform::kNotifyTransferDone) continue;
    // The result travels as a 32-bit value: -1 arrives as its low 32 bits.
    if (!OnTransferDone(manager, static_cast<std::int32_t>(posted->second), out, err))
      failed = true;
  }
  for (const std::string& failure : manager.CycleFailures()) err << failure << std::endl;
  failed = failed || !manager.CycleFailures().empty();
  out << (failed ? "Update failed." : "Update finished.")
      << (manager.WasChanged() ? " New content was installed." : " No new content.") << std::endl;
  return failed ? 1 : 0;
}

namespace {

// The settings of a branded, installed program; throws a line that says what is missing.
std::unique_ptr<cVistleSettings_App> LoadSettings() {
  std::unique_ptr<cVistleSettings_App> settings;
  try {
    settings = std::make_unique<cVistleSettings_App>();
  } catch (const std::exception&) {
    throw std::runtime_error(UnbrandedProgramText());
  }
  CheckInstallation(*settings);
  settings->Load();
  return settings;
}

std::unique_ptr<cVistleManager_App> OpenManager(const cVistleSettings& settings) {
  try {
    // An update writes the data pak, so it is never opened read-only here.
    return std::make_unique<cVistleManager_App>(false);
  } catch (const std::exception& error) {
    if (!FileExists(settings.opsFile)) {
      throw std::runtime_error("no data pak at " + settings.opsFile +
                               " (the \"OpsFile\" value): " + error.what());
    }
    throw;
  }
}

}  // namespace

int RunHeadlessUpdate(std::uint8_t downloadMode, std::ostream& out, std::ostream& err) {
  // Ctrl-C, a closed terminal or a cron job's time limit: the cycle cancels its transfer and
  // ends cleanly, leaving no partial file.
  CatchStopSignals({SIGINT, SIGTERM, SIGHUP});
  try {
    std::unique_ptr<cVistleSettings_App> settings = LoadSettings();
    std::unique_ptr<cVistleManager_App> manager = OpenManager(*settings);
    // Two updates at once would both post the statistics: the second one refuses to start.
    cLockFile lock(settings->opsFile + ".lock");
    if (!lock.TryLock()) {
      err << "saverhost: another update of " << settings->opsFile
          << " is running; this one did not start." << std::endl;
      return 1;
    }
    return RunUpdateCycle(*manager, downloadMode, out, err);
  } catch (const std::exception& error) {
    err << "saverhost: " << error.what() << std::endl;
  } catch (...) {
    err << "saverhost: unknown exception." << std::endl;
  }
  return 1;
}
