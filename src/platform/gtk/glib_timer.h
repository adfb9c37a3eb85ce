#pragma once
#include <functional>
#include <memory>

#include "platform/timer.h"

namespace platform::gtk {

// A timer over a GLib timeout of the UI thread's main loop. The handler may disable, re-time or
// destroy its own timer; a new interval restarts a running timer.
class GlibTimer : public Timer {
 public:
  GlibTimer() = default;
  ~GlibTimer() override;
  GlibTimer(const GlibTimer&) = delete;
  GlibTimer& operator=(const GlibTimer&) = delete;

  void SetInterval(unsigned milliseconds) override;
  unsigned Interval() const override { return interval_; }
  void SetEnabled(bool enabled) override;
  bool Enabled() const override { return enabled_; }
  void SetHandler(std::function<void()> handler) override { handler_ = std::move(handler); }

 private:
  void Restart();
  void Stop();
  static int Tick(void* data);

  unsigned interval_ = 1000;
  bool enabled_ = false;
  unsigned source_ = 0;
  std::function<void()> handler_;
};

}  // namespace platform::gtk
