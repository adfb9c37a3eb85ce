#pragma once
#include <gtkmm/cellrenderertext.h>
#include <gtkmm/cellrenderertoggle.h>
#include <gtkmm/liststore.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/treeview.h>

#include <functional>
#include <string>

#include "platform/check_list_box.h"
#include "platform/gtk/control_gtk.h"

namespace platform::gtk {

// A tree view of one list: a check mark column and a text column the owner's handler styles.
class CheckListBoxGtk : public ControlGtk<platform::CheckListBox> {
 public:
  CheckListBoxGtk(platform::Control& parent, const Rect& bounds);
  void Clear() override;
  void AddLine(const std::string& text) override;
  int Count() const override { return static_cast<int>(store_->children().size()); }
  void SetChecked(int line, bool checked) override;
  bool Checked(int line) const override;
  void SetSelected(int line) override;
  int Selected() const override;
  void SetDrawHandler(std::function<void(int, bool, CheckListLine&)> handler) override;
  void SetClickHandler(std::function<void()> handler) override { click_ = std::move(handler); }
  void Redraw() override { view_.queue_draw(); }

 protected:
  Gtk::Widget& Inner() override { return scroller_; }

 private:
  struct Columns : Gtk::TreeModelColumnRecord {
    Columns() {
      add(checked);
      add(text);
    }
    Gtk::TreeModelColumn<bool> checked;
    Gtk::TreeModelColumn<Glib::ustring> text;
  };
  Gtk::TreeModel::iterator Line(int line) const;
  void StyleText(Gtk::CellRenderer* cell, const Gtk::TreeModel::iterator& row);
  void Toggled(const Glib::ustring& path);
  void Clicked();

  Columns columns_;
  Glib::RefPtr<Gtk::ListStore> store_;
  // The renderers outlive the view that draws with them.
  Gtk::CellRendererToggle check_;
  Gtk::CellRendererText text_;
  Gtk::ScrolledWindow scroller_;
  Gtk::TreeView view_;
  bool setting_ = false;  // changes made by the owner do not run the handler
  std::function<void(int, bool, CheckListLine&)> draw_;
  std::function<void()> click_;
};

}  // namespace platform::gtk
