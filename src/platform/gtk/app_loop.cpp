// The program's main loop, its nested modal loops and its title.
#include "platform/gtk/app_loop.h"

#include <glib.h>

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
