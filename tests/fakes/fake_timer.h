#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/timer.h"

// A timer that fires only when the test advances time.
class FakeTimer : public platform::Timer {
 public:
  void SetInterval(unsigned ms) override { interval_ = ms; }
  unsigned Interval() const override { return interval_; }
  void SetEnabled(bool on) override {
    enabled_ = on;
    elapsed_ = 0;
  }
  bool Enabled() const override { return enabled_; }
  void SetHandler(std::function<void()> handler) override { handler_ = std::move(handler); }
  void Advance(unsigned ms) {
    for (elapsed_ += ms; enabled_ && interval_ > 0 && elapsed_ >= interval_;
         elapsed_ -= interval_) {
      if (handler_) handler_();
    }
  }

 private:
  unsigned interval_ = 0, elapsed_ = 0;
  bool enabled_ = false;
  std::function<void()> handler_;
};

class FakeTimerFactory : public platform::TimerFactory {
 public:
  std::unique_ptr<platform::Timer> CreateTimer() override {
    auto timer = std::make_unique<FakeTimer>();
    timers.push_back(timer.get());
    return timer;
  }
  void Advance(unsigned ms) {
    for (FakeTimer* t : timers) t->Advance(ms);
  }
  std::vector<FakeTimer*> timers;
};
