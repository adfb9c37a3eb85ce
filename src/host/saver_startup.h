#pragma once
#include <memory>
#include <string>
#include <vector>

#include "host/startup_state.h"

class cVistleSettings_App;
class cVistleManager_App;
class TVistleSaver_App;

// The application title: the caption of message boxes and of the close-saver dialog.
constexpr const char* kApplicationTitle = "Starwise Screensaver";
// The single-instance name is this followed by the raw command line.
constexpr const char* kInstancePrefix = "StarwiseScreensaver";

// One run of the saver: the two long-lived objects, the main window, and the ordered way they
// are made and undone.
class cSaverStartup {
 public:
  cSaverStartup();
  ~cSaverStartup();
  cSaverStartup(const cSaverStartup&) = delete;
  cSaverStartup& operator=(const cSaverStartup&) = delete;

  // Chooses the mode (an XScreenSaver hack's switches first, then the screen-saver switches),
  // sets the screen-saver flag in full screen, creates and loads the settings and, in full
  // screen and configuration, the manager. Failures outside configuration become the start-up
  // error line; in configuration they are thrown.
  void LoadSettingsAndManager(const std::vector<std::string>& words);
  // Creates the window of the mode and shows it; false when the mode has no window to run.
  bool CreateWindowsForMode();
  // Undoes start-up: the window, the screen-saver flag, the manager, then the settings. Safe at
  // any point and more than once.
  void Shutdown();

  TVistleSaver_App* Window() { return window_.get(); }
  // For an XScreenSaver hack's switches, whether the window they name exists; true for any
  // other command line.
  static bool HackWindowExists(const std::vector<std::string>& words);

 private:
  std::unique_ptr<cVistleSettings_App> settings_;
  std::unique_ptr<cVistleManager_App> manager_;
  std::unique_ptr<TVistleSaver_App> window_;
};
