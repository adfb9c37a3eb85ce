/*
 * Bundles fakes for the application loop, screen, power events and timers with a toolkit that
 * installs itself while it lives. The toolkit keeps a raw pointer to each window and control it
 * creates. The code under test owns what it is handed; the pointer lists only let a test reach
 * those objects afterwards, in creation order. All timers come from the one FakeTimerFactory, so
 * advancing `timers` drives every timer the code made.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "fakes/fake_controls.h"
#include "fakes/fake_timer.h"
#include "fakes/fake_window.h"
#include "platform/toolkit.h"

class FakeApplication : public platform::Application {
 public:
  void SetTitle(const std::string& t) override { title = t; }
  std::string Title() const override { return title; }
  // Runs `whileRunning` as what happens in the loop, unless Quit came first.
  void Run() override {
    // Counts every call, including a Run that skips the script because Quit came first.
    ++runCount;
    if (!quitRequested && whileRunning) whileRunning();
    // Clearing the request means one Quit cancels only the next Run. For example, Quit, Run, Run
    // plays whileRunning once, on the second Run.
    quitRequested = false;
  }
  void Quit() override {
    quitRequested = true;
    // Counts each Quit, even when several arrive before the next Run.
    ++quitCount;
  }
  void PresentWindows() override {}  // fake windows have no stacking to change

  std::string title;
  int runCount = 0, quitCount = 0;
  bool quitRequested = false;
  std::function<void()> whileRunning;
};

class FakeScreen : public platform::Screen {
 public:
  platform::Point PointerPosition() override { return pointer; }
  platform::Size MonitorSize() override { return monitor; }
  int ScreenSaverTimeout() override { return timeout; }

  // Defaults are a pointer at (100, 100), a 1024 by 768 monitor and a screen saver timeout of 60;
  // a test may overwrite them before the code reads them.
  platform::Point pointer{100, 100};
  platform::Size monitor{1024, 768};
  int timeout = 60;
};

class FakePowerEvents : public platform::PowerEvents {
 public:
  void SetSuspendHandler(std::function<void()> h) override { suspend = h; }
  // The machine announces it is about to sleep.
  void Suspend() {
    // Does nothing when no handler is set, so announcing sleep before the code subscribes is
    // harmless.
    if (suspend) suspend();
  }
  std::function<void()> suspend;
};

// Makes fake windows and controls and keeps a pointer to each (valid while the object lives),
// so a test can reach the controls a form made. Installed for the fake's lifetime.
class FakeToolkit : public platform::Toolkit {
 public:
  // The destructor installs null rather than restoring an earlier toolkit, so only one of these
  // should be alive at a time.
  FakeToolkit() { platform::SetToolkit(this); }
  ~FakeToolkit() override { platform::SetToolkit(nullptr); }
  // A copy would carry the same pointer lists, and its destructor would uninstall the toolkit
  // while the original still lives.
  FakeToolkit(const FakeToolkit&) = delete;
  FakeToolkit& operator=(const FakeToolkit&) = delete;

  platform::Application& App() override { return app; }
  platform::Screen& GetScreen() override { return screen; }
  std::unique_ptr<platform::Timer> CreateTimer() override { return timers.CreateTimer(); }
  std::unique_ptr<platform::Window> CreateWindow(platform::Window* owner,
                                                 platform::WindowBorder border) override {
    auto window = std::make_unique<FakeWindow>(owner, border);
    // The script is copied when the window is made, so assigning modalScript later affects only
    // windows created after that.
    window->whileModal = modalScript;
    return Keep(windows, std::move(window));
  }
  std::unique_ptr<platform::Panel> CreatePanel(platform::Control& parent,
                                               const platform::Rect& bounds) override {
    return Keep(panels, std::make_unique<FakePanel>(&parent, bounds));
  }
  std::unique_ptr<platform::PaintBox> CreatePaintBox(platform::Control& parent,
                                                     const platform::Rect& bounds) override {
    return Keep(paintBoxes, std::make_unique<FakePaintBox>(&parent, bounds));
  }
  std::unique_ptr<platform::Label> CreateLabel(platform::Control& parent,
                                               const platform::Rect& bounds) override {
    return Keep(labels, std::make_unique<FakeLabel>(&parent, bounds));
  }
  std::unique_ptr<platform::Button> CreateButton(platform::Control& parent,
                                                 const platform::Rect& bounds) override {
    return Keep(buttons, std::make_unique<FakeButton>(&parent, bounds));
  }
  std::unique_ptr<platform::ComboBox> CreateComboBox(platform::Control& parent,
                                                     const platform::Rect& bounds) override {
    return Keep(comboBoxes, std::make_unique<FakeComboBox>(&parent, bounds));
  }
  std::unique_ptr<platform::CheckBox> CreateCheckBox(platform::Control& parent,
                                                     const platform::Rect& bounds) override {
    return Keep(checkBoxes, std::make_unique<FakeCheckBox>(&parent, bounds));
  }
  std::unique_ptr<platform::CheckListBox> CreateCheckListBox(
      platform::Control& parent, const platform::Rect& bounds) override {
    return Keep(checkListBoxes, std::make_unique<FakeCheckListBox>(&parent, bounds));
  }
  std::unique_ptr<platform::ProgressBar> CreateProgressBar(platform::Control& parent,
                                                           const platform::Rect& bounds) override {
    return Keep(progressBars, std::make_unique<FakeProgressBar>(&parent, bounds));
  }
  std::unique_ptr<platform::PowerEvents> WatchPowerEvents() override {
    // Each call returns a new FakePowerEvents; a test calls Suspend on the entry in powerEvents
    // that the code kept.
    return Keep(powerEvents, std::make_unique<FakePowerEvents>());
  }

  FakeApplication app;
  FakeScreen screen;
  FakeTimerFactory timers;
  // What the user does in every modal loop of a window made from now on.
  std::function<void(FakeWindow&)> modalScript;
  std::vector<FakeWindow*> windows;
  std::vector<FakePanel*> panels;
  std::vector<FakePaintBox*> paintBoxes;
  std::vector<FakeLabel*> labels;
  std::vector<FakeButton*> buttons;
  std::vector<FakeComboBox*> comboBoxes;
  std::vector<FakeCheckBox*> checkBoxes;
  std::vector<FakeCheckListBox*> checkListBoxes;
  std::vector<FakeProgressBar*> progressBars;
  std::vector<FakePowerEvents*> powerEvents;

 private:
  // Records the raw pointer and then hands back ownership. Moving the unique_ptr keeps the same
  // address, so the entry stays usable until the caller destroys the object.
  template <class T>
  static std::unique_ptr<T> Keep(std::vector<T*>& list, std::unique_ptr<T> made) {
    list.push_back(made.get());
    return made;
  }
};
