#pragma once
#include <functional>

namespace platform {

// Tells the program that the machine is about to sleep. Where the system offers no such
// notice the handler never runs.
class PowerEvents {
 public:
  virtual ~PowerEvents() = default;
  // Runs on the UI thread when the machine is about to suspend.
  virtual void SetSuspendHandler(std::function<void()> handler) = 0;
};

}  // namespace platform
