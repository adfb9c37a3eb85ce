#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/timer.h"

// A timer that fires only when the test advances time. Like the real one, a new interval
// restarts a running timer, and the handler may disable or destroy its own timer.
class FakeTimer : public platform::Timer {
 public:
  ~FakeTimer() override { *alive_ = false; }
  void SetInterval(unsigned ms) override {
    interval_ = ms;
    elapsed_ = 0;
  }
  unsigned Interval() const override { return interval_; }
  void SetEnabled(bool on) override {
    enabled_ = on;
    elapsed_ = 0;
  }
  bool Enabled() const override { return enabled_; }
  void SetHandler(std::function<void()> handler) override { handler_ = std::move(handler); }
  void Advance(unsigned ms) {
    std::shared_ptr<bool> alive = alive_;
    for (elapsed_ += ms; enabled_ && interval_ > 0 && elapsed_ >= interval_;) {
      elapsed_ -= interval_;
      auto handler = handler_;  // the handler may replace itself
      if (handler) handler();
      if (!*alive) return;
    }
  }
  // Shared with the factory, so it skips timers destroyed meanwhile.
  std::shared_ptr<bool> Alive() const { return alive_; }

 private:
  unsigned interval_ = 0, elapsed_ = 0;
  bool enabled_ = false;
  std::function<void()> handler_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class FakeTimerFactory : public platform::TimerFactory {
 public:
  std::unique_ptr<platform::Timer> CreateTimer() override {
    auto timer = std::make_unique<FakeTimer>();
    timers.push_back(timer.get());
    alive_.push_back(timer->Alive());
    return timer;
  }
  // Advances every timer still alive, in the order they were made.
  void Advance(unsigned ms) {
    for (std::size_t i = 0; i < timers.size(); ++i) {
      if (*alive_[i]) timers[i]->Advance(ms);
    }
  }
  // The timers made so far; a destroyed one's entry must not be used.
  std::vector<FakeTimer*> timers;

 private:
  std::vector<std::shared_ptr<bool>> alive_;
};
