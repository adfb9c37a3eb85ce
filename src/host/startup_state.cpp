// The screen-saver switches: which run mode, and which window the saver lives in.
#include "host/startup_state.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

StartupState& GetStartupState() {
  static StartupState state;
  return state;
}

std::string& StartupErrorText() {
  static std::string text = kDataFilesMissing;
  return text;
}

std::string JoinCommandLine(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) {
    if (!line.empty()) line += ' ';
    line += word;
  }
  return line;
}

RunMode ParseCommandLine(const std::string& text, const WindowExists& exists) {
  StartupState& state = GetStartupState();
  state.startupForeground = 0;
  state.parentWindow = 0;
  std::size_t at = text.find_first_not_of(' ');
  if (at == std::string::npos) at = text.size();
  if (at < text.size() && (text[at] == '-' || text[at] == '/')) ++at;
  const char letter =
      at < text.size() ? static_cast<char>(std::toupper(static_cast<unsigned char>(text[at]))) : 0;
  const std::string rest = at < text.size() ? text.substr(at + 1) : std::string();
  switch (letter) {
    case 'S':
      state.mode = RunMode::FullScreen;
      break;
    case 'P':
    case 'L':
      state.mode = RunMode::Preview;
      state.parentWindow = ParseWindowHandle(rest, exists);
      break;
    case 'A':
      state.mode = RunMode::ChangePassword;
      state.parentWindow = ParseWindowHandle(rest, exists);
      break;
    case 'C':
      // The dialog's owner is the window in front, which this desktop does not name.
      state.mode = RunMode::Configure;
      state.parentWindow = state.startupForeground;
      break;
    default:
      state.mode = RunMode::Configure;
      break;
  }
  return state.mode;
}

WindowId ParseWindowHandle(const std::string& text, const WindowExists& exists) {
  std::size_t at = (!text.empty() && text[0] == ':') ? 1 : 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  // As strtol reads it: an optional sign, digits up to the first non-digit, 0 when none.
  errno = 0;
  const long long number = std::strtoll(text.c_str() + at, nullptr, 10);
  if (errno == ERANGE || number <= 0 || number > UINT32_MAX) return 0;
  const auto id = static_cast<WindowId>(number);
  return exists && exists(id) ? id : 0;
}

namespace {

// A window id as XScreenSaver writes it: decimal or 0x hex, nothing after it; 0 when malformed.
WindowId ParseWindowNumber(const char* text) {
  if (!text || !*text || *text == '-' || *text == '+') return 0;
  char* end = nullptr;
  errno = 0;
  const unsigned long long number = std::strtoull(text, &end, 0);
  if (errno == ERANGE || *end != '\0' || number > UINT32_MAX) return 0;
  return static_cast<WindowId>(number);
}

}  // namespace

std::optional<WindowId> ParseHackWindow(const std::vector<std::string>& words,
                                        const char* xscreensaverWindow, WindowId rootWindow) {
  if (words.size() == 1 && words[0] == "-root") {
    if (xscreensaverWindow && *xscreensaverWindow) return ParseWindowNumber(xscreensaverWindow);
    return rootWindow;
  }
  if (words.size() == 2 && (words[0] == "-window-id" || words[0] == "--window-id")) {
    return ParseWindowNumber(words[1].c_str());
  }
  return std::nullopt;
}
