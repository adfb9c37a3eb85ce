/*
 * Declares a panel whose children sit in a coloured fixed container; that container is both the
 * inner widget and what the panel hands to child controls as their holder, and it takes the
 * background colour.
 */
#pragma once
#include "platform/gtk/coloured_fixed.h"
#include "platform/gtk/control_gtk.h"
#include "platform/gtk/widget_holder.h"
#include "platform/panel.h"

namespace platform::gtk {

class PanelGtk : public ControlGtk<platform::Panel>, public WidgetHolder {
 public:
  PanelGtk(platform::Control& parent, const Rect& bounds) : ControlGtk(parent, bounds) {
    Hold(children_);
  }
  Gtk::Fixed& Children() override { return children_; }
  void SetBackground(Rgb colour) override { children_.SetColour(colour); }

 protected:
  Gtk::Widget& Inner() override { return children_; }

 private:
  ColouredFixed children_;
};

}  // namespace platform::gtk
