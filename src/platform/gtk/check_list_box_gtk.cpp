// Check-list boxes whose lines their owner styles as they are drawn.
#include "platform/gtk/check_list_box_gtk.h"

namespace platform::gtk {

// store_ is built from columns_, so columns_ must stay declared before store_ in the class.
CheckListBoxGtk::CheckListBoxGtk(platform::Control& parent, const Rect& bounds)
    : ControlGtk(parent, bounds), store_(Gtk::ListStore::create(columns_)) {
  view_.set_model(store_);
  view_.set_headers_visible(false);
  auto* column = Gtk::manage(new Gtk::TreeViewColumn());
  // The check mark comes first and does not expand; the text takes the remaining width.
  column->pack_start(check_, false);
  // The check mark is drawn straight from the store's checked column.
  column->add_attribute(check_.property_active(), columns_.checked);
  column->pack_start(text_, true);
  // StyleText runs each time a row is drawn, so the draw handler is asked again on every redraw.
  column->set_cell_data_func(text_,
                             [this](Gtk::CellRenderer* cell, const Gtk::TreeModel::iterator& row) {
                               StyleText(cell, row);
                             });
  view_.append_column(*column);
  // Clicking the toggle renderer does not change the store by itself; Toggled flips the value.
  check_.signal_toggled().connect([this](const Glib::ustring& path) { Toggled(path); });
  view_.get_selection()->signal_changed().connect([this] {
    // Selection changes caused by SetSelected or Clear are muted. Only the user's changes reach
    // the click handler.
    if (!setting_) Clicked();
  });
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller_.set_shadow_type(Gtk::SHADOW_IN);
  scroller_.add(view_);
  view_.show();
  Hold(scroller_);
}

// An out-of-range line gives an empty iterator. For example, with 3 lines, Line(3) is empty, so
// SetChecked ignores it and Checked answers false.
Gtk::TreeModel::iterator CheckListBoxGtk::Line(int line) const {
  if (line < 0 || line >= Count()) return {};
  return store_->children()[line];
}

void CheckListBoxGtk::Clear() {
  // Removing a selected row changes the selection; setting_ keeps that from running the click
  // handler.
  setting_ = true;
  store_->clear();
  setting_ = false;
}

void CheckListBoxGtk::AddLine(const std::string& text) {
  Gtk::TreeModel::Row row = *store_->append();
  row[columns_.checked] = false;
  row[columns_.text] = text;
}

void CheckListBoxGtk::SetChecked(int line, bool checked) {
  if (auto row = Line(line)) (*row)[columns_.checked] = checked;
}

bool CheckListBoxGtk::Checked(int line) const {
  auto row = Line(line);
  return row && (*row)[columns_.checked];
}

// Passing -1, or any line out of range, unselects everything.
void CheckListBoxGtk::SetSelected(int line) {
  setting_ = true;
  if (auto row = Line(line)) {
    view_.get_selection()->select(row);
  } else {
    view_.get_selection()->unselect_all();
  }
  setting_ = false;
}

int CheckListBoxGtk::Selected() const {
  auto row = const_cast<Gtk::TreeView&>(view_).get_selection()->get_selected();
  // The first index of the row's path is its line number. For example, the third row has path "2",
  // giving 2.
  return row ? store_->get_path(row)[0] : -1;
}

void CheckListBoxGtk::SetDrawHandler(std::function<void(int, bool, CheckListLine&)> handler) {
  draw_ = std::move(handler);
  view_.queue_draw();
}

void CheckListBoxGtk::StyleText(Gtk::CellRenderer* cell, const Gtk::TreeModel::iterator& row) {
  auto* text = static_cast<Gtk::CellRendererText*>(cell);
  int line = store_->get_path(row)[0];
  bool selected = view_.get_selection()->is_selected(row);
  // Each draw starts from the row's stored text, the default style and no grey, whatever the
  // handler set last time.
  CheckListLine look{Glib::ustring((*row)[columns_.text]), {}, false};
  if (draw_) draw_(line, selected, look);
  text->property_text() = look.text;
  text->property_weight() = look.style.bold ? Pango::WEIGHT_BOLD : Pango::WEIGHT_NORMAL;
  // A selected line keeps the theme's selection colours.
  text->property_foreground_set() = !selected;
  // When greyed is set, it overrides the handler's colour.
  if (!selected)
    text->property_foreground() = HexColour(look.greyed ? kGrayText : look.style.colour);
}

void CheckListBoxGtk::Toggled(const Glib::ustring& path) {
  Gtk::TreeModel::iterator row = store_->get_iter(path);
  // A path that names no row gives an empty iterator, and then nothing changes.
  if (!row) return;
  (*row)[columns_.checked] = !(*row)[columns_.checked];
  Clicked();
}

void CheckListBoxGtk::Clicked() {
  // The handler is copied first so that it stays alive even if it replaces itself while running.
  auto click = click_;  // the handler may replace itself
  if (click) click();
}

}  // namespace platform::gtk
