#pragma once
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/application.h"
#include "platform/button.h"
#include "platform/check_box.h"
#include "platform/check_list_box.h"
#include "platform/combo_box.h"
#include "platform/installed.h"
#include "platform/label.h"
#include "platform/paint_box.h"
#include "platform/panel.h"
#include "platform/power_events.h"
#include "platform/progress_bar.h"
#include "platform/screen.h"
#include "platform/timer.h"
#include "platform/window.h"

namespace platform {

// Makes the windows, controls and timers of the user interface. A control is made inside a
// parent (a window or a panel) at bounds relative to the parent's client area, and shown.
class Toolkit : public TimerFactory {
 public:
  virtual Application& App() = 0;
  virtual Screen& GetScreen() = 0;
  // A hidden window; `owner` (may be null) keeps it above its owner and owns its boxes.
  virtual std::unique_ptr<Window> CreateWindow(Window* owner, WindowBorder border) = 0;
  virtual std::unique_ptr<Panel> CreatePanel(Control& parent, const Rect& bounds) = 0;
  virtual std::unique_ptr<PaintBox> CreatePaintBox(Control& parent, const Rect& bounds) = 0;
  virtual std::unique_ptr<Label> CreateLabel(Control& parent, const Rect& bounds) = 0;
  virtual std::unique_ptr<Button> CreateButton(Control& parent, const Rect& bounds) = 0;
  virtual std::unique_ptr<ComboBox> CreateComboBox(Control& parent, const Rect& bounds) = 0;
  virtual std::unique_ptr<CheckBox> CreateCheckBox(Control& parent, const Rect& bounds) = 0;
  virtual std::unique_ptr<CheckListBox> CreateCheckListBox(Control& parent, const Rect& bounds) = 0;
  virtual std::unique_ptr<ProgressBar> CreateProgressBar(Control& parent, const Rect& bounds) = 0;
  // Starts listening for the machine's power events.
  virtual std::unique_ptr<PowerEvents> WatchPowerEvents() = 0;
};

// The installed toolkit; the program's entry installs one before any window is made.
inline Toolkit& GetToolkit() {
  Toolkit* toolkit = Installed<Toolkit>::Get();
  if (!toolkit) throw std::logic_error("No user-interface toolkit is installed.");
  return *toolkit;
}
// Installs the implementation used from now on; nullptr removes it.
inline void SetToolkit(Toolkit* toolkit) {
  Installed<Toolkit>::Set(toolkit);
}

// A button with its caption and click handler, made by the installed toolkit.
inline std::unique_ptr<Button> MakeButton(Control& parent, const Rect& bounds,
                                          const std::string& caption,
                                          std::function<void()> click) {
  auto button = GetToolkit().CreateButton(parent, bounds);
  button->SetCaption(caption);
  button->SetClickHandler(std::move(click));
  return button;
}

}  // namespace platform
