#pragma once
#include <gtkmm/fixed.h>
#include <gtkmm/label.h>
#include <gtkmm/widget.h>

#include <string>

#include "platform/control.h"
#include "platform/paint_surface.h"

namespace platform::gtk {

// The container of a parent made by this layer (a form or a panel); throws for any other.
Gtk::Fixed& ChildrenOf(platform::Control& parent);
// Puts the widget in the container at the bounds.
void PlaceAt(Gtk::Fixed& children, Gtk::Widget& widget, const Rect& bounds);
// Gives the widget's own window the pointer shape (once it has a window) and remembers it as
// the widget's own, which a busy pointer gives back.
void ApplyPointer(Gtk::Widget& widget, PointerShape shape);
// The shape last given to the widget by ApplyPointer; Default if none.
PointerShape OwnPointer(Gtk::Widget& widget);
// Shows the shape over the widget for a while, without making it the widget's own.
void ShowPointer(Gtk::Widget& widget, PointerShape shape);
// A caption with "&" access keys ("&&" for a plain "&") as a GTK mnemonic text.
std::string MnemonicFromCaption(const std::string& caption);
// The small user-interface font in the style's colour and weight.
void ApplyTextStyle(Gtk::Label& label, const TextStyle& style);
// A "#rrggbb" text for CSS and Pango.
std::string HexColour(Rgb colour);
// Delivers one typed character to the widget as a key press and release.
void SendCharTo(Gtk::Widget& widget, unsigned code);

}  // namespace platform::gtk
