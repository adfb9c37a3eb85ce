// Built-in implementations that need no display: a console message box, GIO's default
// handlers and network monitor, and the kernel's DRM device names.
#include <gio/gio.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/message_box.h"
#include "platform/shell.h"
#include "platform/system_query.h"

namespace platform {
namespace {

class ConsoleMessageBoxes : public MessageBoxes {
 public:
  // Nobody can answer on the console, so a question gets the answer that changes nothing.
  int Show(Window*, const std::string& caption, const std::string& text, MessageIcon,
           MessageButtons buttons) override {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return buttons == MessageButtons::YesNo ? kIdNo : kIdOk;
  }
};

class GioShell : public Shell {
 public:
  int OpenAddress(const std::string& address) override {
    GError* error = nullptr;
    if (g_app_info_launch_default_for_uri(address.c_str(), nullptr, &error)) return 0;
    int code = error ? error->code + 1 : 1;  // never 0: 0 means success
    if (error) g_error_free(error);
    return code;
  }
};

class LinuxSystemQuery : public SystemQuery {
 public:
  bool IsOnline() override {
    return g_network_monitor_get_network_available(g_network_monitor_get_default());
  }
  std::string DisplayAdapterName() override {
    // The first DRM card's driver name is the most honest adapter name the kernel offers.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/sys/class/drm", ec)) {
      auto driver = entry.path() / "device" / "driver";
      if (entry.path().filename().string().rfind("card", 0) == 0 &&
          std::filesystem::exists(driver, ec)) {
        return std::filesystem::read_symlink(driver, ec).filename().string();
      }
    }
    return {};
  }
  std::string MultimediaVersion() override { return "None"; }
};

ConsoleMessageBoxes console_boxes;
GioShell gio_shell;
LinuxSystemQuery linux_query;
MessageBoxes* current_boxes = &console_boxes;
Shell* current_shell = &gio_shell;
SystemQuery* current_query = &linux_query;

}  // namespace

MessageBoxes& GetMessageBoxes() {
  return *current_boxes;
}
void SetMessageBoxes(MessageBoxes* boxes) {
  current_boxes = boxes ? boxes : &console_boxes;
}
Shell& GetShell() {
  return *current_shell;
}
void SetShell(Shell* shell) {
  current_shell = shell ? shell : &gio_shell;
}
SystemQuery& GetSystemQuery() {
  return *current_query;
}
void SetSystemQuery(SystemQuery* query) {
  current_query = query ? query : &linux_query;
}

}  // namespace platform
