// Helpers every GTK control shares: placement, pointer shapes, captions, text style, typing.
#include "platform/gtk/widget_support.h"

#include <gdkmm/cursor.h>
#include <gdkmm/display.h>
#include <gdkmm/window.h>
#include <pangomm/attrlist.h>

#include <cstdio>
#include <stdexcept>

#include "platform/gtk/widget_holder.h"

namespace platform::gtk {

Gtk::Fixed& ChildrenOf(platform::Control& parent) {
  // Only controls of this layer that implement WidgetHolder can be parents; a label or a button,
  // for example, throws.
  auto* holder = dynamic_cast<WidgetHolder*>(&parent);
  if (!holder) throw std::invalid_argument("The parent control cannot hold other controls.");
  return holder->Children();
}

void PlaceAt(Gtk::Fixed& children, Gtk::Widget& widget, const Rect& bounds) {
  // A widget already in this container is moved, because GTK will not put a widget that already
  // has a parent.
  if (widget.get_parent() == &children) {
    children.move(widget, bounds.left, bounds.top);
  } else {
    children.put(widget, bounds.left, bounds.top);
  }
  widget.set_size_request(bounds.width, bounds.height);
}

namespace {

// Default has no name, and a null name makes ShowPointer clear the cursor.
const char* CursorName(PointerShape shape) {
  switch (shape) {
    case PointerShape::Hidden:
      return "none";
    case PointerShape::Busy:
      return "wait";
    case PointerShape::Hand:
      return "pointer";
    case PointerShape::Default:
      break;
  }
  return nullptr;
}

// The key under which a widget's own shape is kept as plain data on its GObject.
constexpr const char* kOwnPointer = "saverhost-own-pointer";

}  // namespace

PointerShape OwnPointer(Gtk::Widget& widget) {
  return static_cast<PointerShape>(
      GPOINTER_TO_INT(g_object_get_data(G_OBJECT(widget.gobj()), kOwnPointer)));
}

void ApplyPointer(Gtk::Widget& widget, PointerShape shape) {
  // The shape is stored before it is shown, so a widget without a window yet still remembers it
  // for OwnPointer.
  g_object_set_data(G_OBJECT(widget.gobj()), kOwnPointer, GINT_TO_POINTER(static_cast<int>(shape)));
  ShowPointer(widget, shape);
}

void ShowPointer(Gtk::Widget& widget, PointerShape shape) {
  Glib::RefPtr<Gdk::Window> window = widget.get_window();
  if (!window) return;
  const char* name = CursorName(shape);
  if (!name) {
    // With no cursor the window takes its parent's pointer.
    window->set_cursor();
    return;
  }
  window->set_cursor(Gdk::Cursor::create(widget.get_display(), name));
}

// Underscores are doubled so GTK shows them literally. For example, "Save && &Quit_" becomes "Save
// & _Quit__", and a lone "&" at the end becomes "_".
std::string MnemonicFromCaption(const std::string& caption) {
  std::string text;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    char c = caption[i];
    if (c == '_') {
      text += "__";
    } else if (c == '&' && i + 1 < caption.size() && caption[i + 1] == '&') {
      text += '&';
      ++i;
    } else {
      text += c == '&' ? '_' : c;
    }
  }
  return text;
}

void ApplyTextStyle(Gtk::Label& label, const TextStyle& style) {
  Pango::AttrList attributes;
  // Each 8-bit channel times 257 fills Pango's 16-bit range: 0xFF becomes 0xFFFF and 0x80 becomes
  // 0x8080.
  Pango::Attribute colour = Pango::Attribute::create_attr_foreground(
      ((style.colour >> 16) & 0xFF) * 257, ((style.colour >> 8) & 0xFF) * 257,
      (style.colour & 0xFF) * 257);
  Pango::Attribute weight =
      Pango::Attribute::create_attr_weight(style.bold ? Pango::WEIGHT_BOLD : Pango::WEIGHT_NORMAL);
  attributes.insert(colour);
  attributes.insert(weight);
  label.set_attributes(attributes);
}

std::string HexColour(Rgb colour) {
  char text[8];
  // The mask keeps the text at seven characters plus the terminator, so it fits the buffer. For
  // example, 0x808000 gives "#808000".
  std::snprintf(text, sizeof text, "#%06X", colour & 0xFFFFFF);
  return text;
}

void SendCharTo(Gtk::Widget& widget, unsigned code) {
  Glib::RefPtr<Gdk::Window> window = widget.get_window();
  // A widget that is not realized yet receives nothing.
  if (!window) return;
  GdkSeat* seat = gdk_display_get_default_seat(widget.get_display()->gobj());
  for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
    GdkEvent* event = gdk_event_new(type);
    // The event gets its own reference to the window, because gdk_event_free releases the event's
    // window.
    event->key.window = GDK_WINDOW(g_object_ref(window->gobj()));
    event->key.keyval = gdk_unicode_to_keyval(code);
    event->key.time = GDK_CURRENT_TIME;
    if (seat) gdk_event_set_device(event, gdk_seat_get_keyboard(seat));
    gtk_widget_event(widget.gobj(), event);
    gdk_event_free(event);
  }
}

}  // namespace platform::gtk
