// Pointer position, monitor size and the X11 screen-saver timeout.
#include "platform/gtk/screen_gtk.h"

#include <X11/Xlib.h>
#include <gdk/gdk.h>
#include <gdk/gdkx.h>

namespace platform::gtk {

// With no display, seat or pointer device the result is a default-constructed point.
Point ScreenGtk::PointerPosition() {
  GdkDisplay* display = gdk_display_get_default();
  GdkSeat* seat = display ? gdk_display_get_default_seat(display) : nullptr;
  GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
  Point point;
  if (pointer) gdk_device_get_position(pointer, nullptr, &point.x, &point.y);
  return point;
}

Size ScreenGtk::MonitorSize() {
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return {};
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  // Without a primary monitor the first one is used; with no display or monitor the size is empty.
  if (!monitor) monitor = gdk_display_get_monitor(display, 0);
  if (!monitor) return {};
  GdkRectangle area;
  gdk_monitor_get_geometry(monitor, &area);
  return {area.width, area.height};
}

// A display without a timeout (off, or not X11) counts as unknown: 60 seconds.
int ScreenGtk::ScreenSaverTimeout() {
  constexpr int kUnknown = 60;
  GdkDisplay* display = gdk_display_get_default();
  if (!display || !GDK_IS_X11_DISPLAY(display)) return kUnknown;
  int timeout = 0, interval = 0, preferBlanking = 0, allowExposures = 0;
  // The timeout comes back in seconds, and 0 means the X server's screen saver is off, which the
  // check below turns into the unknown value.
  XGetScreenSaver(gdk_x11_display_get_xdisplay(display), &timeout, &interval, &preferBlanking,
                  &allowExposures);
  return timeout > 0 ? timeout : kUnknown;
}

}  // namespace platform::gtk
