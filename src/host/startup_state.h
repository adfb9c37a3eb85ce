#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The run mode the screen-saver switches choose.
enum class RunMode : std::uint8_t {
  FullScreen = 0,
  Preview = 1,
  Configure = 2,
  ChangePassword = 3,
};

// An X11 window id; 0 is none.
using WindowId = std::uint64_t;

// What the command line chose, written once at start and read by every window afterwards.
struct StartupState {
  RunMode mode = RunMode::Configure;
  // The preview host window, or the owner of the password dialog; 0 for none.
  WindowId parentWindow = 0;
  // The window that had the focus when the program started; this desktop does not tell, so 0.
  WindowId startupForeground = 0;
  // Running as an XScreenSaver hack: the content fills this window, the daemon owns the input
  // and ends the hack with SIGTERM, so no exit rules and no stay-on-top apply.
  WindowId hackWindow = 0;
};

StartupState& GetStartupState();
// The line the content window shows when there is no manager.
std::string& StartupErrorText();
// Its value at start.
constexpr const char* kDataFilesMissing =
    "Data files missing or corrupt. You may need to reinstall this screensaver.";

// Answers whether an X11 window exists; the program asks the display, tests answer themselves.
using WindowExists = std::function<bool(WindowId)>;

// The raw command line: the arguments joined with blanks, as the switches arrive.
std::string JoinCommandLine(const std::vector<std::string>& words);
// Fills GetStartupState() from the screen-saver switches and returns the mode.
RunMode ParseCommandLine(const std::string& text, const WindowExists& exists);
// A decimal window number after an optional ':' and blanks; 0 unless that window exists.
WindowId ParseWindowHandle(const std::string& text, const WindowExists& exists);

// The window an XScreenSaver hack draws into: "-root" gives `xscreensaverWindow` (the value of
// $XSCREENSAVER_WINDOW, decimal or 0x hex) when set, else `rootWindow`; "-window-id ID" or
// "--window-id ID" gives ID; 0 for a malformed number. None for any other command line.
std::optional<WindowId> ParseHackWindow(const std::vector<std::string>& words,
                                        const char* xscreensaverWindow, WindowId rootWindow);
