// The screen saver's entry: one instance per command line, the ordered start-up, the loop, the
// ordered shutdown, and the signals that end a run the same way.
#include "host/start_saver.h"

#include <csignal>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/vistle_manager.h"
#include "foundation/log.h"
#include "host/composition_root.h"
#include "host/help.h"
#include "host/saver_startup.h"
#include "host/single_instance.h"
#include "host/stop_signals.h"
#include "host/vistle_saver_app.h"
#include "platform/message_box.h"
#include "platform/toolkit.h"

namespace {

// How often the loop looks for a signal or a second start asking to be shown.
constexpr unsigned kWatchInterval = 100;

// SAVERHOST_LOG_LEVELS: level bits switched on for this run (19: errors, info, first traces).
void EnableLogLevelsFromEnvironment() {
  const char* levels = std::getenv("SAVERHOST_LOG_LEVELS");
  if (!levels || !*levels) return;
  char* end = nullptr;
  const unsigned long bits = std::strtoul(levels, &end, 0);
  if (*end == '\0') SetLogLevel(static_cast<std::uint32_t>(bits), true);
}

// A signal ends the run as a close does; a running download is cancelled so it cannot hold the
// process. Without a content window (the settings dialog) the loops end, as Cancel would.
void StopOnSignal(cSaverStartup& run) {
  if (!TakeStopRequest()) return;
  if (cVistleManager* manager = GetVistleManager(); manager && manager->HasTransfer()) {
    manager->CancelTransfer();
  }
  if (TVistleSaver_App* window = run.Window()) {
    window->Close();
  } else {
    platform::GetToolkit().App().Quit();
  }
}

// Watches, from before the first window to the end of the run (modal dialogs included), for a
// stop signal and for a second start asking to be shown.
std::unique_ptr<platform::Timer> WatchRun(cSaverStartup& run, cSingleInstance& instance) {
  platform::Toolkit& toolkit = platform::GetToolkit();
  std::unique_ptr<platform::Timer> watch = toolkit.CreateTimer();
  watch->SetInterval(kWatchInterval);
  watch->SetHandler([&run, &instance, &toolkit] {
    StopOnSignal(run);
    if (instance.TakePresentRequests() > 0) toolkit.App().PresentWindows();
  });
  watch->SetEnabled(true);
  return watch;
}

void ShowFailure(const std::string& text) {
  platform::GetMessageBoxes().Show(nullptr, "", text, platform::MessageIcon::Error);
}

}  // namespace

int StartSaver(int argc, char** argv) {
  const std::vector<std::string> words(argv + 1, argv + argc);
  // Long options are this program's own; only the hack's window option is a saver switch.
  if (!words.empty() && words[0].rfind("--", 0) == 0 && words[0] != "--window-id") {
    PrintUsage(std::cerr);
    return 2;
  }
  EnableLogLevelsFromEnvironment();
  cSingleInstance instance(kInstancePrefix + JoinCommandLine(words));
  if (!instance.IsFirst()) return 0;
  std::unique_ptr<cInstalledGui> gui = InstallGui();
  if (!gui) {
    std::cerr << "saverhost: cannot open the display.\n";
    return 1;
  }
  // A screen-saver daemon reads a hack's complaints from its output, not from a dialog.
  if (!cSaverStartup::HackWindowExists(words)) {
    std::cerr << "saverhost: the window to draw into does not exist.\n";
    return 1;
  }
  CatchStopSignals({SIGTERM, SIGINT});
  cSaverStartup run;
  try {
    run.LoadSettingsAndManager(words);
    platform::GetToolkit().App().SetTitle(kApplicationTitle);
    const std::unique_ptr<platform::Timer> watch = WatchRun(run, instance);
    if (run.CreateWindowsForMode()) platform::GetToolkit().App().Run();
    run.Shutdown();
  } catch (const std::exception& error) {
    run.Shutdown();
    ShowFailure(error.what());
  } catch (...) {
    run.Shutdown();
    ShowFailure("Unknown exception in WinMain!");
  }
  return 0;
}
