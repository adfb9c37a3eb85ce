// Machine facts from GIO's network monitor and the kernel's DRM device names.
#include "platform/gio/linux_system_query.h"

#include <gio/gio.h>

#include <filesystem>

namespace platform {

bool LinuxSystemQuery::IsOnline() {
  return g_network_monitor_get_network_available(g_network_monitor_get_default());
}

std::string LinuxSystemQuery::DisplayAdapterName() {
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

}  // namespace platform
