// Opening an address in the default browser, with the registered browser command as fallback.
#include "foundation/browser.h"

#include <cerrno>

#include "foundation/errors.h"
#include "foundation/process.h"
#include "foundation/registry.h"
#include "platform/shell.h"

std::string BrowserCommandLine(const std::string& registered, const std::string& address) {
  std::string command = registered;
  std::size_t cut = command.find("\"%1\"");
  if (cut == std::string::npos) cut = command.find("%1");
  if (cut != std::string::npos) command.erase(cut);
  // The address is one argument, whatever blanks or quotes it holds.
  return command + " " + QuoteWord(address);
}

std::uint32_t OpenInBrowser(const std::string& address) {
  int shell_code = platform::GetShell().OpenAddress(address);
  if (shell_code == 0) return 0;
  char class_name[256], command[256];
  if (ReadDefaultValue(registry::Root::ClassesRoot, ".htm", class_name) != 0 ||
      ReadDefaultValue(registry::Root::ClassesRoot,
                       std::string(class_name) + "\\shell\\open\\command", command) != 0) {
    return static_cast<std::uint32_t>(shell_code);
  }
  errno = 0;
  return RunProcess("", BrowserCommandLine(command, address), false) ? 0 : LastErrorCode();
}
