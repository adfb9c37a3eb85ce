// UI-thread timers on GLib timeouts.
#include "platform/gtk/glib_timer.h"

#include <glib.h>

namespace platform::gtk {

GlibTimer::~GlibTimer() {
  Stop();
}

void GlibTimer::SetInterval(unsigned milliseconds) {
  interval_ = milliseconds;
  Restart();
}

void GlibTimer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Restart();
}

// A zero interval never fires, as with the original window timers.
void GlibTimer::Restart() {
  Stop();
  if (enabled_ && interval_ > 0) source_ = g_timeout_add(interval_, &GlibTimer::Tick, this);
}

void GlibTimer::Stop() {
  if (source_) g_source_remove(source_);
  source_ = 0;
}

int GlibTimer::Tick(void* data) {
  // A copy, because the handler may destroy the timer; nothing of it is touched afterwards.
  // Returning "continue" for a source the handler removed is harmless: GLib drops it.
  std::function<void()> handler = static_cast<GlibTimer*>(data)->handler_;
  if (handler) handler();
  return G_SOURCE_CONTINUE;
}

}  // namespace platform::gtk
