// Push buttons with access keys, a bold caption and the window's default role.
#include "platform/gtk/button_gtk.h"

#include <gtkmm/label.h>
#include <gtkmm/window.h>
#include <pangomm/attrlist.h>

namespace platform::gtk {

ButtonGtk::ButtonGtk(platform::Control& parent, const Rect& bounds) : ControlGtk(parent, bounds) {
  button_.set_use_underline(true);
  Hold(button_);
  button_.signal_clicked().connect([this] {
    auto click = click_;  // the handler may replace itself
    if (click) click();
  });
}

void ButtonGtk::SetCaption(const std::string& caption) {
  button_.set_label(MnemonicFromCaption(caption));
  ApplyStyle();
}

void ButtonGtk::SetBold(bool bold) {
  bold_ = bold;
  ApplyStyle();
}

// The caption's label exists once the caption is set. Only the weight is set: the theme's
// colours keep showing a disabled button greyed.
void ButtonGtk::ApplyStyle() {
  auto* label = dynamic_cast<Gtk::Label*>(button_.get_child());
  if (!label) return;
  Pango::AttrList attributes;
  Pango::Attribute weight =
      Pango::Attribute::create_attr_weight(bold_ ? Pango::WEIGHT_BOLD : Pango::WEIGHT_NORMAL);
  attributes.insert(weight);
  label->set_attributes(attributes);
}

void ButtonGtk::SetDefault(bool on) {
  button_.set_can_default(on);
  auto* window = dynamic_cast<Gtk::Window*>(button_.get_toplevel());
  if (!window) return;
  if (on) {
    window->set_default(button_);
  } else if (window->get_default_widget() == &button_) {
    window->unset_default();
  }
}

}  // namespace platform::gtk
