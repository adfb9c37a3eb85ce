// The busy pointer over all of the program's windows.
#include "platform/gtk/busy_cursor_gtk.h"

#include <gdkmm/display.h>
#include <gtkmm/window.h>

#include "platform/gtk/widget_support.h"

namespace platform::gtk {

void BusyCursorGtk::ShowBusy(bool busy) {
  depth_ += busy ? 1 : -1;
  if (depth_ < 0) depth_ = 0;
  if (busy ? depth_ != 1 : depth_ != 0) return;
  for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
    ShowPointer(*window, busy ? PointerShape::Busy : OwnPointer(*window));
  }
  // The work that follows blocks the loop, so the new pointer must reach the display now.
  if (auto display = Gdk::Display::get_default()) display->flush();
}

}  // namespace platform::gtk
