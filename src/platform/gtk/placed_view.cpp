// Placing a web view in a parent control, keeping it at the parent's size, and its input.
#include "platform/gtk/placed_view.h"

#include <stdexcept>

#include "platform/gtk/web_engine.h"
#include "platform/gtk/widget_holder.h"

namespace platform::gtk {
namespace {

// Returning TRUE from the context-menu signal keeps any menu from showing.
gboolean NoContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*,
                       gpointer) {
  return TRUE;
}

// Builds a synthetic key event on the widget's window; the event holds its own window reference,
// released by gdk_event_free. Keycode and group come from the first keymap entry, and stay zero
// when the keyval has none.
void SendKey(GtkWidget* widget, GdkEventType type, guint keyval) {
  GdkWindow* window = gtk_widget_get_window(widget);
  GdkEvent* event = gdk_event_new(type);
  event->key.window = GDK_WINDOW(g_object_ref(window));
  event->key.send_event = TRUE;
  event->key.time = GDK_CURRENT_TIME;
  event->key.keyval = keyval;
  GdkKeymapKey* keys = nullptr;
  gint count = 0;
  GdkDisplay* display = gdk_window_get_display(window);
  if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys,
                                        &count) && count > 0) {
    event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
    event->key.group = static_cast<guint8>(keys[0].group);
  }
  g_free(keys);
  gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
  gtk_widget_event(widget, event);
  gdk_event_free(event);
}

}  // namespace

// The content reference is released on both paths, so the caller's reference is consumed whether
// or not this throws.
PlacedView::PlacedView(WebEngine& engine, Control& parent, WebKitUserContentManager* content)
    : engine_(engine) {
  auto* holder = dynamic_cast<WidgetHolder*>(&parent);
  if (!holder) {
    g_object_unref(content);
    throw std::runtime_error("A web view can only be placed in a form or a panel.");
  }
  view_ = engine_.NewView(content);
  g_object_unref(content);  // the view holds it
  // Sinking the floating reference keeps the view alive until the destructor's unref, even after
  // it leaves its container.
  g_object_ref_sink(view_);
  g_signal_connect(view_, "context-menu", G_CALLBACK(NoContextMenu), nullptr);
  parent_ = GTK_WIDGET(holder->Children().gobj());
  // The weak pointer clears parent_ if the parent is destroyed first, which the destructor and
  // SetBounds check.
  g_object_add_weak_pointer(G_OBJECT(parent_), reinterpret_cast<gpointer*>(&parent_));
  gtk_fixed_put(GTK_FIXED(parent_), GTK_WIDGET(view_), 0, 0);
  // After the parent placed its children at their own sizes, the view takes its place.
  sized_ = g_signal_connect_after(parent_, "size-allocate", G_CALLBACK(OnParentSized), this);
  g_signal_connect(view_, "realize", G_CALLBACK(OnRealized), this);
  gtk_widget_show(GTK_WIDGET(view_));
}

// The parent signal is disconnected only while the parent still exists; the view is taken out of
// whatever container holds it before the last reference is dropped.
PlacedView::~PlacedView() {
  if (parent_) {
    g_signal_handler_disconnect(parent_, sized_);
    g_object_remove_weak_pointer(G_OBJECT(parent_), reinterpret_cast<gpointer*>(&parent_));
  }
  g_signal_handlers_disconnect_by_data(view_, this);
  engine_.ForgetView(view_);
  GtkWidget* widget = GTK_WIDGET(view_);
  if (GtkWidget* holder = gtk_widget_get_parent(widget)) {
    gtk_container_remove(GTK_CONTAINER(holder), widget);
  }
  g_object_unref(view_);
}

// Without own bounds the view takes the parent's whole area; with them it is offset from the
// parent's origin, e.g. parent at (10, 20) and bounds {5, 5, 100, 50} give {15, 25, 100, 50}. GTK
// 3 expects a preferred-size query before allocation.
void PlacedView::OnParentSized(GtkWidget*, GdkRectangle* area, gpointer self) {
  auto* placed = static_cast<PlacedView*>(self);
  GtkAllocation place = *area;
  if (const auto& bounds = placed->bounds_) {
    place = {area->x + bounds->left, area->y + bounds->top, bounds->width, bounds->height};
  }
  GtkWidget* view = GTK_WIDGET(placed->view_);
  GtkRequisition least;
  gtk_widget_get_preferred_size(view, &least, nullptr);
  gtk_widget_size_allocate(view, &place);
}

// Queuing a resize of the parent brings a new size-allocate, and with it OnParentSized with these
// bounds.
void PlacedView::SetBounds(const Rect& bounds) {
  bounds_ = bounds;
  if (parent_) gtk_widget_queue_resize(parent_);
}

// Without own bounds this reports the parent's size at the origin; with the parent gone, an empty
// rectangle.
Rect PlacedView::Bounds() const {
  if (bounds_) return *bounds_;
  if (!parent_) return {};
  return {0, 0, gtk_widget_get_allocated_width(parent_), gtk_widget_get_allocated_height(parent_)};
}

// The pointer over the view until the page sets one of its own (pages set theirs as they are
// hovered).
void PlacedView::SetPointer(PointerShape shape) {
  pointer_ = shape;
  OnRealized(GTK_WIDGET(view_), this);
}

// An unrealized view has no window yet; the realize signal applies the shape later. kNames is
// indexed by the enum value, so its order must match PointerShape; Default sets no cursor, so the
// parent's shows.
void PlacedView::OnRealized(GtkWidget* view, gpointer self) {
  GdkWindow* window = gtk_widget_get_window(view);
  if (!window) return;
  static constexpr const char* kNames[] = {"default", "none", "wait", "pointer"};
  auto shape = static_cast<PlacedView*>(self)->pointer_;
  GdkCursor* cursor = shape == PointerShape::Default
                          ? nullptr
                          : gdk_cursor_new_from_name(gdk_window_get_display(window),
                                                     kNames[static_cast<int>(shape)]);
  gdk_window_set_cursor(window, cursor);
  if (cursor) g_object_unref(cursor);
}

void PlacedView::Focus() {
  gtk_widget_grab_focus(GTK_WIDGET(view_));
}

void PlacedView::Type(unsigned code) {
  GtkWidget* widget = GTK_WIDGET(view_);
  // Not on screen or disabled: nothing takes the key.
  if (!gtk_widget_get_realized(widget) || !gtk_widget_is_sensitive(widget)) return;
  // The code point becomes a keyval, and both press and release carry it.
  guint keyval = gdk_unicode_to_keyval(code);
  SendKey(widget, GDK_KEY_PRESS, keyval);
  SendKey(widget, GDK_KEY_RELEASE, keyval);
}


}  // namespace platform::gtk
