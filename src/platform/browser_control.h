#pragma once
#include <functional>
#include <string>

#include "platform/control.h"

namespace platform {

// Shows web pages under the engine's normal web rules and lets its owner decide every
// navigation, of the page and of its frames, before anything is sent.
class BrowserControl : public Control {
 public:
  // Called before each navigation with its address; setting `cancel` stops it before any
  // request leaves the program.
  using BeforeNavigateHandler = std::function<void(const std::string& address, bool& cancel)>;

  virtual void Navigate(const std::string& address) = 0;
  virtual void SetBeforeNavigateHandler(BeforeNavigateHandler handler) = 0;
};

}  // namespace platform
