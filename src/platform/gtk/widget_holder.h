#pragma once
#include <gtkmm/fixed.h>

namespace platform::gtk {

// Implemented by every GTK control that other controls can be placed in (forms, panels), so a
// control made by one part of this layer can be put inside a container made by another.
class WidgetHolder {
 public:
  virtual ~WidgetHolder() = default;
  // The container children are placed in, at absolute positions.
  virtual Gtk::Fixed& Children() = 0;
};

}  // namespace platform::gtk
