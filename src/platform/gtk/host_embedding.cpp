// Embedding a window into a foreign X11 window (the preview host) and noticing its end.
#include "platform/gtk/host_embedding.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>

namespace platform::gtk {

// Releases any earlier host first, so a second Embed leaves behind neither a filter nor a
// reference. A zero id or a non-X11 display is refused before that release.
bool HostEmbedding::Embed(GdkWindow* own, std::uint64_t hostId, SizeHandler resized,
                          GoneHandler gone) {
  GdkDisplay* display = gdk_window_get_display(own);
  if (!GDK_IS_X11_DISPLAY(display) || hostId == 0) return false;
  Release();
  host_ = gdk_x11_window_foreign_new_for_display(display, static_cast<::Window>(hostId));
  if (!host_) return false;
  hostId_ = hostId;
  resized_ = std::move(resized);
  gone_ = std::move(gone);
  // The host's structure events tell its new size and its end.
  gdk_window_set_events(
      host_, static_cast<GdkEventMask>(gdk_window_get_events(host_) | GDK_STRUCTURE_MASK));
  // The filter gets this object as its data, so Release must remove it before the object dies; the
  // destructor does so.
  gdk_window_add_filter(host_, reinterpret_cast<GdkFilterFunc>(&HostEmbedding::Filter), this);
  gdk_window_reparent(own, host_, 0, 0);
  return true;
}

HostEmbedding::~HostEmbedding() {
  Release();
}

void HostEmbedding::Release() {
  if (!host_) return;
  gdk_window_remove_filter(host_, reinterpret_cast<GdkFilterFunc>(&HostEmbedding::Filter), this);
  g_object_unref(host_);
  host_ = nullptr;
}

// Zero size when nothing is embedded.
Size HostEmbedding::HostSize() const {
  if (!host_) return {};
  return {gdk_window_get_width(host_), gdk_window_get_height(host_)};
}

int HostEmbedding::Filter(void* xevent, void*, void* data) {
  auto* self = static_cast<HostEmbedding*>(data);
  const XEvent& event = *static_cast<XEvent*>(xevent);
  // Events for windows other than the host pass through untouched.
  if (event.type == ConfigureNotify && event.xconfigure.window == self->hostId_) {
    if (self->resized_) self->resized_({event.xconfigure.width, event.xconfigure.height});
  } else if (event.type == DestroyNotify && event.xdestroywindow.window == self->hostId_) {
    // The handler is moved out and cleared before the call, so a second DestroyNotify finds
    // nothing and the end is reported only once.
    GoneHandler gone = std::move(self->gone_);
    self->gone_ = nullptr;
    if (gone) gone();
  }
  // Continue, so GDK still handles every event itself.
  return GDK_FILTER_CONTINUE;
}

}  // namespace platform::gtk
