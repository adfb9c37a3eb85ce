/*
 * FakeControl implements the shared control interface by storing each setting in a public field,
 * so a test can read exactly what the owner set. Each derived fake adds its own setters the same
 * way and keeps any handler the owner installs. Methods such as Click, Pick, ClickLine and Paint
 * let a test act as the user or the toolkit: they change state first and then call the stored
 * handler if one is set, so the handler sees the new state. Calls the owner makes, such as
 * SetChecked or SetSelected, never run a handler.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "fakes/fake_paint_surface.h"
#include "platform/button.h"
#include "platform/check_box.h"
#include "platform/check_list_box.h"
#include "platform/combo_box.h"
#include "platform/label.h"
#include "platform/paint_box.h"
#include "platform/panel.h"
#include "platform/progress_bar.h"

// Controls that record what their owner set, and let a test play the user.
template <class Interface>
class FakeControl : public Interface {
 public:
  // Starts with no parent and empty bounds; visible and enabled both start true.
  explicit FakeControl(platform::Control* parent = nullptr, platform::Rect bounds = {})
      : parent(parent), bounds(bounds) {}
  void SetFocus() override { ++focusCount; }
  void SendChar(unsigned code) override { chars.push_back(code); }
  void SetBounds(const platform::Rect& r) override { bounds = r; }
  platform::Rect Bounds() const override { return bounds; }
  void SetVisible(bool on) override { visible = on; }
  bool Visible() const override { return visible; }
  void SetEnabled(bool on) override { enabled = on; }
  bool Enabled() const override { return enabled; }
  void SetPointer(platform::PointerShape shape) override { pointer = shape; }

  platform::Control* parent;
  platform::Rect bounds;
  bool visible = true;
  bool enabled = true;
  platform::PointerShape pointer = platform::PointerShape::Default;
  int focusCount = 0;
  std::vector<unsigned> chars;
};

class FakePanel : public FakeControl<platform::Panel> {
 public:
  using FakeControl::FakeControl;
  void SetBackground(platform::Rgb colour) override { background = colour; }
  platform::Rgb background = 0xF0F0F0;
};

class FakePaintBox : public FakeControl<platform::PaintBox> {
 public:
  using FakeControl::FakeControl;
  void SetBackground(platform::Rgb colour) override { background = colour; }
  void SetPaintHandler(std::function<void(platform::PaintSurface&)> h) override { paint = h; }
  void SetClickHandler(std::function<void()> h) override { click = h; }
  void Invalidate() override { ++invalidations; }
  // Paints the box as the toolkit would: background first, then the handler.
  FakePaintSurface Paint() {
    FakePaintSurface surface;
    surface.FillRect({0, 0, bounds.width, bounds.height}, background);
    if (paint) paint(surface);
    return surface;
  }
  void Click() {
    if (click) click();
  }

  platform::Rgb background = 0xF0F0F0;
  int invalidations = 0;
  std::function<void(platform::PaintSurface&)> paint;
  std::function<void()> click;
};

class FakeLabel : public FakeControl<platform::Label> {
 public:
  using FakeControl::FakeControl;
  void SetText(const std::string& t) override { text = t; }
  std::string Text() const override { return text; }
  void SetStyle(const platform::TextStyle& s) override { style = s; }
  void SetWordWrap(bool on) override { wordWrap = on; }
  void SetClickHandler(std::function<void()> h) override { click = h; }
  void Click() {
    if (click) click();
  }

  std::string text;
  platform::TextStyle style;
  bool wordWrap = false;
  std::function<void()> click;
};

class FakeButton : public FakeControl<platform::Button> {
 public:
  using FakeControl::FakeControl;
  void SetCaption(const std::string& c) override { caption = c; }
  void SetBold(bool on) override { bold = on; }
  void SetDefault(bool on) override { isDefault = on; }
  void SetClickHandler(std::function<void()> h) override { click = h; }
  // A disabled or hidden button cannot be clicked.
  void Click() {
    // A hidden or disabled button still stores its handler; only the click is ignored.
    if (enabled && visible && click) click();
  }

  std::string caption;
  bool bold = false, isDefault = false;
  std::function<void()> click;
};

class FakeComboBox : public FakeControl<platform::ComboBox> {
 public:
  using FakeControl::FakeControl;
  void SetItems(const std::vector<std::string>& i) override {
    items = i;
    // The old index may not fit the new list, so the selection is cleared.
    selected = -1;
  }
  void SetSelected(int index) override {
    // With three items, 2 stays 2, while 3 and -1 both become -1.
    selected = index >= 0 && index < static_cast<int>(items.size()) ? index : -1;
  }
  int Selected() const override { return selected; }
  void SetChangeHandler(std::function<void()> h) override { change = h; }
  // The user picks an item.
  void Pick(int index) {
    // The change handler runs even when the index was out of range and the selection became -1.
    SetSelected(index);
    if (change) change();
  }

  std::vector<std::string> items;
  int selected = -1;
  std::function<void()> change;
};

class FakeCheckBox : public FakeControl<platform::CheckBox> {
 public:
  using FakeControl::FakeControl;
  void SetCaption(const std::string& c) override { caption = c; }
  void SetChecked(bool on) override { checked = on; }
  bool Checked() const override { return checked; }
  void SetClickHandler(std::function<void()> h) override { click = h; }
  // The user toggles the box.
  void Click() {
    // The box toggles before the handler runs, so the handler reads the new state.
    checked = !checked;
    if (click) click();
  }

  std::string caption;
  bool checked = false;
  std::function<void()> click;
};

class FakeCheckListBox : public FakeControl<platform::CheckListBox> {
 public:
  using FakeControl::FakeControl;
  void Clear() override {
    lines.clear();
    checks.clear();
    selected = -1;
  }
  void AddLine(const std::string& text) override {
    lines.push_back(text);
    // checks is kept parallel to lines, and each new line starts unchecked.
    checks.push_back(false);
  }
  int Count() const override { return static_cast<int>(lines.size()); }
  void SetChecked(int line, bool on) override {
    // Lines out of range are ignored, and for them Checked answers false.
    if (Valid(line)) checks[line] = on;
  }
  bool Checked(int line) const override { return Valid(line) && checks[line]; }
  void SetSelected(int line) override { selected = Valid(line) ? line : -1; }
  int Selected() const override { return selected; }
  void SetDrawHandler(std::function<void(int, bool, platform::CheckListLine&)> h) override {
    draw = h;
  }
  void SetClickHandler(std::function<void()> h) override { click = h; }
  void Redraw() override { ++redraws; }
  // How the list would draw the line now.
  platform::CheckListLine Look(int line) {
    // The look starts as the line's text with the other two members left at their defaults; the
    // draw handler is told whether this line is the selected one.
    platform::CheckListLine look{lines.at(line), {}, false};
    if (draw) draw(line, line == selected, look);
    return look;
  }
  // The user clicks a line's text (selects it) or its check mark (also toggles it).
  void ClickLine(int line, bool onCheckMark) {
    // Unlike SetSelected, this stores the line as given; the handler runs after the selection and
    // check mark have changed.
    selected = line;
    if (onCheckMark) checks.at(line) = !checks.at(line);
    if (click) click();
  }

  std::vector<std::string> lines;
  std::vector<bool> checks;
  int selected = -1;
  int redraws = 0;
  std::function<void(int, bool, platform::CheckListLine&)> draw;
  std::function<void()> click;

 private:
  bool Valid(int line) const { return line >= 0 && line < Count(); }
};

class FakeProgressBar : public FakeControl<platform::ProgressBar> {
 public:
  using FakeControl::FakeControl;
  void SetRange(int min, int max) override {
    minimum = min;
    maximum = max;
  }
  // The position is clamped into the current range: with 0 to 100, 150 becomes 100 and -5 becomes
  // 0. SetRange does not re-clamp a position that is already set.
  void SetPosition(int p) override { position = p < minimum ? minimum : p > maximum ? maximum : p; }
  int Position() const override { return position; }

  int minimum = 0, maximum = 100, position = 0;
};
