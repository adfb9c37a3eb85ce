// The program's main loop, its nested modal loops and its title.
#include "platform/gtk/app_loop.h"

#include <glib.h>
#include <gtk/gtk.h>

#include <algorithm>

namespace platform::gtk {

void AppLoop::SetTitle(const std::string& title) {
  title_ = title;
  g_set_application_name(title.c_str());
}

void AppLoop::Run() {
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  RunNested(loop);
  g_main_loop_unref(loop);
  quitting_ = false;  // a later Run starts afresh
}

void AppLoop::Quit() {
  quitting_ = true;
  for (GMainLoop* loop : running_) g_main_loop_quit(loop);
}

void AppLoop::PresentWindows() {
  GList* windows = gtk_window_list_toplevels();
  std::vector<GtkWindow*> plain, modal;
  for (GList* item = windows; item; item = item->next) {
    GtkWindow* window = GTK_WINDOW(item->data);
    // Menus and tooltips are popups, not windows of their own.
    if (!gtk_widget_get_visible(GTK_WIDGET(window)) ||
        gtk_window_get_window_type(window) != GTK_WINDOW_TOPLEVEL) {
      continue;
    }
    (gtk_window_get_modal(window) ? modal : plain).push_back(window);
  }
  g_list_free(windows);
  for (GtkWindow* window : plain) gtk_window_present(window);
  for (GtkWindow* window : modal) gtk_window_present(window);
}

bool AppLoop::RunNested(GMainLoop* loop) {
  if (quitting_) return false;
  running_.push_back(loop);
  g_main_loop_run(loop);
  running_.erase(std::find(running_.begin(), running_.end(), loop));
  return !quitting_;
}

void AppLoop::QuitNested(GMainLoop* loop) {
  g_main_loop_quit(loop);
}

}  // namespace platform::gtk
