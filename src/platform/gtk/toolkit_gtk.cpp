// The GTK toolkit: opens the display and makes windows, controls, timers and power events.
#include "platform/gtk/toolkit_gtk.h"

#include <gtkmm/main.h>

#include "platform/gtk/app_loop.h"
#include "platform/gtk/busy_cursor_gtk.h"
#include "platform/gtk/button_gtk.h"
#include "platform/gtk/check_box_gtk.h"
#include "platform/gtk/check_list_box_gtk.h"
#include "platform/gtk/combo_box_gtk.h"
#include "platform/gtk/form_gtk.h"
#include "platform/gtk/form_style.h"
#include "platform/gtk/glib_timer.h"
#include "platform/gtk/label_gtk.h"
#include "platform/gtk/logind_power_events.h"
#include "platform/gtk/message_boxes_gtk.h"
#include "platform/gtk/paint_box_gtk.h"
#include "platform/gtk/panel_gtk.h"
#include "platform/gtk/progress_bar_gtk.h"
#include "platform/gtk/screen_gtk.h"

namespace platform::gtk {
namespace {

// Every Create call returns a new control owned by the caller; the one application loop and screen
// belong to the toolkit and are shared by everything it makes, so they must outlive those windows
// and controls.
class ToolkitGtk : public Toolkit {
 public:
  Application& App() override { return app_; }
  Screen& GetScreen() override { return screen_; }
  std::unique_ptr<Timer> CreateTimer() override { return std::make_unique<GlibTimer>(); }
  std::unique_ptr<platform::Window> CreateWindow(platform::Window* owner,
                                                 WindowBorder border) override {
    return std::make_unique<FormGtk>(app_, owner, border);
  }
  std::unique_ptr<platform::Panel> CreatePanel(Control& parent, const Rect& bounds) override {
    return std::make_unique<PanelGtk>(parent, bounds);
  }
  std::unique_ptr<platform::PaintBox> CreatePaintBox(Control& parent, const Rect& bounds) override {
    return std::make_unique<PaintBoxGtk>(parent, bounds);
  }
  std::unique_ptr<platform::Label> CreateLabel(Control& parent, const Rect& bounds) override {
    return std::make_unique<LabelGtk>(parent, bounds);
  }
  std::unique_ptr<platform::Button> CreateButton(Control& parent, const Rect& bounds) override {
    return std::make_unique<ButtonGtk>(parent, bounds);
  }
  std::unique_ptr<platform::ComboBox> CreateComboBox(Control& parent, const Rect& bounds) override {
    return std::make_unique<ComboBoxGtk>(parent, bounds);
  }
  std::unique_ptr<platform::CheckBox> CreateCheckBox(Control& parent, const Rect& bounds) override {
    return std::make_unique<CheckBoxGtk>(parent, bounds);
  }
  std::unique_ptr<platform::CheckListBox> CreateCheckListBox(Control& parent,
                                                             const Rect& bounds) override {
    return std::make_unique<CheckListBoxGtk>(parent, bounds);
  }
  std::unique_ptr<platform::ProgressBar> CreateProgressBar(Control& parent,
                                                           const Rect& bounds) override {
    return std::make_unique<ProgressBarGtk>(parent, bounds);
  }
  // Each call makes a separate watcher owned by the caller.
  std::unique_ptr<PowerEvents> WatchPowerEvents() override {
    return std::make_unique<LogindPowerEvents>();
  }

 private:
  AppLoop app_;
  ScreenGtk screen_;
};

}  // namespace

// Returns null when GTK cannot open a display. GTK is initialized first, then the gtkmm wrappers
// and the form style, all before any window is made.
std::unique_ptr<Toolkit> OpenToolkit() {
  if (!gtk_init_check(nullptr, nullptr)) return nullptr;
  Gtk::Main::init_gtkmm_internals();
  InstallFormStyle();
  return std::make_unique<ToolkitGtk>();
}

// Message boxes are built for the given application rather than for a toolkit instance.
std::unique_ptr<MessageBoxes> CreateMessageBoxes(Application& app) {
  return std::make_unique<MessageBoxesGtk>(app);
}

std::unique_ptr<Cursor> CreateBusyCursor() {
  return std::make_unique<BusyCursorGtk>();
}

}  // namespace platform::gtk
