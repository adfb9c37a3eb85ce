#pragma once
#include <string>
#include <vector>

#include "fakes/fake_controls.h"
#include "platform/browser_control.h"

// Records the addresses it is told to show and lets a test raise navigations as the page would.
class FakeBrowserControl : public FakeControl<platform::BrowserControl> {
 public:
  void Navigate(const std::string& address) override { navigated.push_back(address); }
  void SetBeforeNavigateHandler(BeforeNavigateHandler handler) override {
    handler_ = std::move(handler);
  }
  void SetFocus() override { ++focused; }
  void SendChar(unsigned code) override { typed.push_back(code); }

  // Raises the before-navigate event for `address`; true when the handler cancelled it.
  bool RaiseBeforeNavigate(const std::string& address) {
    bool cancel = false;
    if (handler_) handler_(address, cancel);
    return cancel;
  }

  std::vector<std::string> navigated;
  std::vector<unsigned> typed;
  int focused = 0;

 private:
  BeforeNavigateHandler handler_;
};
