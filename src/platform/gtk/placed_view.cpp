// Placing a web view in a parent control, keeping it at the parent's size, and its input.
#include "platform/gtk/placed_view.h"

#include <stdexcept>

#include "platform/gtk/web_engine.h"
#include "platform/gtk/widget_holder.h"

namespace platform::gtk {
namespace {

gboolean NoContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*,
                       gpointer) {
  return TRUE;
}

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

PlacedView::PlacedView(WebEngine& engine, Control& parent, WebKitUserContentManager* content)
    : engine_(engine) {
  auto* holder = dynamic_cast<WidgetHolder*>(&parent);
  if (!holder) {
    g_object_unref(content);
    throw std::runtime_error("A web view can only be placed in a form or a panel.");
  }
  view_ = engine_.NewView(content);
  g_object_unref(content);  // the view holds it
  g_object_ref_sink(view_);
  g_signal_connect(view_, "context-menu", G_CALLBACK(NoContextMenu), nullptr);
  parent_ = GTK_WIDGET(holder->Children().gobj());
  g_object_add_weak_pointer(G_OBJECT(parent_), reinterpret_cast<gpointer*>(&parent_));
  gtk_fixed_put(GTK_FIXED(parent_), GTK_WIDGET(view_), 0, 0);
  // After the parent placed its children at their own sizes, the view takes the parent's size.
  sized_ = g_signal_connect_after(parent_, "size-allocate", G_CALLBACK(OnParentSized), view_);
  gtk_widget_show(GTK_WIDGET(view_));
}

PlacedView::~PlacedView() {
  if (parent_) {
    g_signal_handler_disconnect(parent_, sized_);
    g_object_remove_weak_pointer(G_OBJECT(parent_), reinterpret_cast<gpointer*>(&parent_));
  }
  engine_.ForgetView(view_);
  GtkWidget* widget = GTK_WIDGET(view_);
  if (GtkWidget* holder = gtk_widget_get_parent(widget)) {
    gtk_container_remove(GTK_CONTAINER(holder), widget);
  }
  g_object_unref(view_);
}

void PlacedView::OnParentSized(GtkWidget*, GdkRectangle* area, gpointer view) {
  GtkRequisition least;
  gtk_widget_get_preferred_size(GTK_WIDGET(view), &least, nullptr);
  GtkAllocation whole = *area;
  gtk_widget_size_allocate(GTK_WIDGET(view), &whole);
}

void PlacedView::Focus() {
  gtk_widget_grab_focus(GTK_WIDGET(view_));
}

void PlacedView::Type(unsigned code) {
  GtkWidget* widget = GTK_WIDGET(view_);
  // Not on screen or disabled: nothing takes the key.
  if (!gtk_widget_get_realized(widget) || !gtk_widget_is_sensitive(widget)) return;
  guint keyval = gdk_unicode_to_keyval(code);
  SendKey(widget, GDK_KEY_PRESS, keyval);
  SendKey(widget, GDK_KEY_RELEASE, keyval);
}

void PlacedView::SetEnabled(bool enabled) {
  gtk_widget_set_sensitive(GTK_WIDGET(view_), enabled);
}

}  // namespace platform::gtk
