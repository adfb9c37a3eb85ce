/*
 * Puts a Gtk::Label inside the ControlGtk box. Text, style and wrapping go straight to the label.
 * Clicks come from the button-release handler that the constructor sets on the box, which calls
 * click_ for the left button only.
 */
#pragma once
#include <gtkmm/label.h>

#include <functional>
#include <string>

#include "platform/gtk/control_gtk.h"
#include "platform/label.h"

namespace platform::gtk {

class LabelGtk : public ControlGtk<platform::Label> {
 public:
  LabelGtk(platform::Control& parent, const Rect& bounds);
  void SetText(const std::string& text) override { label_.set_text(text); }
  std::string Text() const override { return label_.get_text(); }
  void SetStyle(const TextStyle& style) override { ApplyTextStyle(label_, style); }
  void SetWordWrap(bool on) override { label_.set_line_wrap(on); }
  void SetClickHandler(std::function<void()> handler) override { click_ = std::move(handler); }

 protected:
  Gtk::Widget& Inner() override { return label_; }

 private:
  Gtk::Label label_;
  // Empty means releases are not consumed and pass on.
  std::function<void()> click_;
};

}  // namespace platform::gtk
