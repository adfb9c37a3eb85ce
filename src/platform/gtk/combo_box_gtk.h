/*
 * Declares the GTK drop-down list: a Gtk::ComboBoxText held in the shared event-box control.
 * Selected reads GTK's active row number, which is -1 when nothing is picked. The setting_ flag
 * keeps SetItems and SetSelected from running the change handler.
 */
#pragma once
#include <gtkmm/comboboxtext.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/combo_box.h"
#include "platform/gtk/control_gtk.h"

namespace platform::gtk {

class ComboBoxGtk : public ControlGtk<platform::ComboBox> {
 public:
  ComboBoxGtk(platform::Control& parent, const Rect& bounds);
  void SetItems(const std::vector<std::string>& items) override;
  void SetSelected(int index) override;
  int Selected() const override { return combo_.get_active_row_number(); }
  void SetChangeHandler(std::function<void()> handler) override { change_ = std::move(handler); }

 protected:
  Gtk::Widget& Inner() override { return combo_; }

 private:
  Gtk::ComboBoxText combo_;
  bool setting_ = false;  // changes made by the owner do not run the handler
  std::function<void()> change_;
};

}  // namespace platform::gtk
