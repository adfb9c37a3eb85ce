#pragma once
#include <functional>
#include <memory>

#include "platform/installed.h"

namespace platform {

// A UI-thread timer: while enabled, calls its handler every interval.
class Timer {
 public:
  virtual ~Timer() = default;
  virtual void SetInterval(unsigned milliseconds) = 0;
  virtual unsigned Interval() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool Enabled() const = 0;
  virtual void SetHandler(std::function<void()> handler) = 0;
};

class TimerFactory {
 public:
  virtual ~TimerFactory() = default;
  virtual std::unique_ptr<Timer> CreateTimer() = 0;
};

// The factory the program installed; null until the GUI (or a test) installs one.
inline TimerFactory* GetTimerFactory() {
  return Installed<TimerFactory>::Get();
}
// Installs the implementation used from now on; nullptr removes it.
inline void SetTimerFactory(TimerFactory* factory) {
  Installed<TimerFactory>::Set(factory);
}

}  // namespace platform
