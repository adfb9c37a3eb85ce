// The machine's coming sleep, told by logind over the system D-Bus.
#include "platform/gtk/logind_power_events.h"

#include <gio/gio.h>

namespace platform::gtk {

LogindPowerEvents::LogindPowerEvents() {
  bus_ = g_bus_get_sync(G_BUS_TYPE_SYSTEM, nullptr, nullptr);
  if (!bus_) return;
  // Only logind itself may send it: the sender is matched by its well-known name.
  subscription_ = g_dbus_connection_signal_subscribe(
      bus_, "org.freedesktop.login1", "org.freedesktop.login1.Manager", "PrepareForSleep",
      "/org/freedesktop/login1", nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
      reinterpret_cast<GDBusSignalCallback>(&LogindPowerEvents::OnSignal), this, nullptr);
}

LogindPowerEvents::~LogindPowerEvents() {
  if (subscription_) g_dbus_connection_signal_unsubscribe(bus_, subscription_);
  if (bus_) g_object_unref(bus_);
}

// PrepareForSleep(true) comes before the sleep, (false) after the wake-up.
void LogindPowerEvents::OnSignal(GDBusConnection*, const char*, const char*, const char*,
                                 const char*, GVariant* parameters, void* data) {
  gboolean starting = FALSE;
  if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)"))) return;
  g_variant_get(parameters, "(b)", &starting);
  auto* self = static_cast<LogindPowerEvents*>(data);
  auto suspend = self->suspend_;  // the handler may destroy the source
  if (starting && suspend) suspend();
}

}  // namespace platform::gtk
