// Opening an address with the desktop's default handler through GIO.
#include "platform/gio/gio_shell.h"

#include <gio/gio.h>

namespace platform {

int GioShell::OpenAddress(const std::string& address) {
  GError* error = nullptr;
  if (g_app_info_launch_default_for_uri(address.c_str(), nullptr, &error)) return 0;
  int code = error ? error->code + 1 : 1;  // never 0: 0 means success
  if (error) g_error_free(error);
  return code;
}

}  // namespace platform
