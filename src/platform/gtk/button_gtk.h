/*
 * Declares the GTK push button: a Gtk::Button held in the shared event-box control. Its bold flag
 * is reapplied whenever the caption changes, and its click handler runs on each click.
 */
#pragma once
#include <gtkmm/button.h>

#include <functional>
#include <string>

#include "platform/button.h"
#include "platform/gtk/control_gtk.h"

namespace platform::gtk {

class ButtonGtk : public ControlGtk<platform::Button> {
 public:
  ButtonGtk(platform::Control& parent, const Rect& bounds);
  void SetCaption(const std::string& caption) override;
  void SetBold(bool bold) override;
  void SetDefault(bool on) override;
  void SetClickHandler(std::function<void()> handler) override { click_ = std::move(handler); }

 protected:
  Gtk::Widget& Inner() override { return button_; }

 private:
  void ApplyStyle();

  Gtk::Button button_;
  bool bold_ = false;
  std::function<void()> click_;
};

}  // namespace platform::gtk
