/*
 * Declares the GTK check box: a Gtk::CheckButton inside the shared event-box control. Its toggles
 * run the click handler only when the user changes it, because SetChecked raises setting_ while it
 * sets the state.
 */
#pragma once
#include <gtkmm/checkbutton.h>

#include <functional>
#include <string>

#include "platform/check_box.h"
#include "platform/gtk/control_gtk.h"

namespace platform::gtk {

class CheckBoxGtk : public ControlGtk<platform::CheckBox> {
 public:
  CheckBoxGtk(platform::Control& parent, const Rect& bounds);
  void SetCaption(const std::string& caption) override;
  void SetChecked(bool checked) override;
  bool Checked() const override { return check_.get_active(); }
  void SetClickHandler(std::function<void()> handler) override { click_ = std::move(handler); }

 protected:
  Gtk::Widget& Inner() override { return check_; }

 private:
  Gtk::CheckButton check_;
  bool setting_ = false;  // changes made by the owner do not run the handler
  std::function<void()> click_;
};

}  // namespace platform::gtk
