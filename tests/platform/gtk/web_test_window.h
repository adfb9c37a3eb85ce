#pragma once
#include <gtkmm/fixed.h>
#include <gtkmm/window.h>

#include <functional>
#include <memory>

#include "platform/control.h"
#include "platform/gtk/web_engine.h"
#include "platform/gtk/widget_holder.h"

// Starts GTK once per test program, before any widget exists.
struct GtkStarted {
  GtkStarted();
};

// A container that web controls are placed in; the tests look at the controls, not at it.
class TestHolder : public platform::Control, public platform::gtk::WidgetHolder {
 public:
  void SetFocus() override {}
  void SendChar(unsigned) override {}
  void SetBounds(const platform::Rect&) override {}
  platform::Rect Bounds() const override { return {}; }
  void SetVisible(bool) override {}
  bool Visible() const override { return true; }
  void SetEnabled(bool) override {}
  bool Enabled() const override { return true; }
  void SetPointer(platform::PointerShape) override {}
};

// A shown top-level window whose whole area holds controls, as a form does.
class TestWindow : private GtkStarted, public TestHolder {
 public:
  TestWindow(int width = 320, int height = 240);
  Gtk::Fixed& Children() override { return fixed_; }

 private:
  Gtk::Window window_;
  Gtk::Fixed fixed_;
};

// A panel: a child container of a fixed size placed in a window, as a channel panel is.
class TestPanel : public TestHolder {
 public:
  TestPanel(platform::gtk::WidgetHolder& window, int x, int y, int width, int height);
  Gtk::Fixed& Children() override { return fixed_; }
  void Resize(int width, int height) { fixed_.set_size_request(width, height); }

 private:
  Gtk::Fixed fixed_;
};

// Runs the main loop until `done` holds or `ms` milliseconds have passed; true when it holds.
bool RunUntil(const std::function<bool()>& done, int ms = 10000);
// Runs the main loop for `ms` milliseconds.
void RunFor(int ms);
// How many web content processes this process has started and still has.
int WebProcessCount();
