// The window, main-loop waits and process count that the web control tests share.
#include "web_test_window.h"

#include <glib.h>
#include <gtk/gtk.h>
#include <gtkmm/main.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

// The function-local static runs its initializer exactly once per program, even across threads.
// GtkStarted is TestWindow's first base, so it runs before the Gtk members are built.
GtkStarted::GtkStarted() {
  static bool started = [] {
    gtk_init(nullptr, nullptr);
    Gtk::Main::init_gtkmm_internals();
    return true;
  }();
  (void)started;
}

TestWindow::TestWindow(int width, int height) {
  window_.set_default_size(width, height);
  window_.move(0, 0);
  window_.add(fixed_);
  // show_all also shows the Fixed added above, so controls put in it later can appear.
  window_.show_all();
}

TestPanel::TestPanel(platform::gtk::WidgetHolder& window, int x, int y, int width, int height) {
  Resize(width, height);
  // The panel's size request is set before it goes into the holder's Fixed at (x, y).
  window.Children().put(fixed_, x, y);
  fixed_.show();
}

bool RunUntil(const std::function<bool()>& done, int ms) {
  // g_get_monotonic_time counts microseconds, so 10000 ms becomes a deadline 10,000,000 µs ahead.
  gint64 end = g_get_monotonic_time() + gint64{ms} * 1000;
  while (!done()) {
    if (g_get_monotonic_time() >= end) return false;
    // The iteration does not block; when nothing was dispatched, a 2 ms sleep keeps the wait from
    // spinning.
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(2000);
  }
  return true;
}

void RunFor(int ms) {
  // The predicate never holds, so this always waits out the full time; the false result is
  // dropped.
  RunUntil([] { return false; }, ms);
}

int WebProcessCount() {
  int count = 0;
  std::error_code ec;
  // Entries that are not processes have no stat file, so the read below fails and they are
  // skipped.
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    std::ifstream stat(entry.path() / "stat");
    std::string pid, name, state;
    int parent = 0;
    // Only direct children of this process count. The kernel cuts the name in stat to 15
    // characters, hence the truncated spelling.
    if (stat >> pid >> name >> state >> parent && parent == getpid() &&
        name == "(WebKitWebProces)") {
      ++count;
    }
  }
  return count;
}
