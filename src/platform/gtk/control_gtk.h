#pragma once
#include <gtkmm/eventbox.h>
#include <gtkmm/fixed.h>

#include "platform/control.h"
#include "platform/gtk/widget_support.h"

namespace platform::gtk {

// What every GTK control shares: an event box placed in the parent's container (it gives the
// control its own window for the pointer shape and clicks) around the control's own widget.
template <class Interface>
class ControlGtk : public Interface {
 public:
  ControlGtk(platform::Control& parent, const Rect& bounds)
      : children_(ChildrenOf(parent)), bounds_(bounds) {
    box_.set_visible_window(false);
    PlaceAt(children_, box_, bounds_);
    box_.signal_realize().connect([this] { ApplyPointer(box_, pointer_); });
    box_.show();
  }
  ControlGtk(const ControlGtk&) = delete;
  ControlGtk& operator=(const ControlGtk&) = delete;

  void SetFocus() override { Inner().grab_focus(); }
  void SendChar(unsigned code) override { SendCharTo(Inner(), code); }
  void SetBounds(const Rect& bounds) override {
    bounds_ = bounds;
    PlaceAt(children_, box_, bounds_);
  }
  Rect Bounds() const override { return bounds_; }
  void SetVisible(bool visible) override { box_.set_visible(visible); }
  bool Visible() const override { return box_.get_visible(); }
  void SetEnabled(bool enabled) override { box_.set_sensitive(enabled); }
  bool Enabled() const override { return box_.get_sensitive(); }
  // A shape of its own needs the box's own window; the default one shows the parent's.
  void SetPointer(PointerShape shape) override {
    pointer_ = shape;
    if (shape != PointerShape::Default) box_.set_visible_window(true);
    ApplyPointer(box_, shape);
  }

 protected:
  // The control's own widget, which fills the box.
  virtual Gtk::Widget& Inner() = 0;
  // Puts the control's own widget into the box; called once by the derived constructor.
  void Hold(Gtk::Widget& inner) {
    box_.add(inner);
    inner.show();
  }
  Gtk::EventBox& Box() { return box_; }

 private:
  Gtk::Fixed& children_;
  Rect bounds_;
  PointerShape pointer_ = PointerShape::Default;
  Gtk::EventBox box_;
};

}  // namespace platform::gtk
