// Other programs' X11 windows, and the web engine as the entry installs it.
#include "platform/gtk/foreign_windows_x11.h"

#include <gdk/gdkx.h>

#include "platform/gtk/web_engine.h"

namespace platform::gtk {
namespace {

class ForeignWindowsX11 : public ForeignWindows {
 public:
  bool Exists(std::uint64_t id) override {
    GdkDisplay* display = gdk_display_get_default();
    if (id == 0 || !display || !GDK_IS_X11_DISPLAY(display)) return false;
    // A vanished window makes the X server answer with an error, which must not end us.
    gdk_x11_display_error_trap_push(display);
    GdkWindow* window = gdk_x11_window_foreign_new_for_display(display, static_cast<Window>(id));
    gdk_x11_display_error_trap_pop_ignored(display);
    if (!window) return false;
    g_object_unref(window);
    return true;
  }
  std::uint64_t RootWindowId() override {
    GdkDisplay* display = gdk_display_get_default();
    if (!display || !GDK_IS_X11_DISPLAY(display)) return 0;
    return gdk_x11_get_default_root_xwindow();
  }
};

}  // namespace

std::unique_ptr<ForeignWindows> CreateForeignWindows() {
  return std::make_unique<ForeignWindowsX11>();
}

std::unique_ptr<WebControls> CreateWebControls() {
  return std::make_unique<WebEngine>();
}

}  // namespace platform::gtk
