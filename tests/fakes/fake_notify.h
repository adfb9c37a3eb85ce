#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/notify.h"

// Collects posted notifications; a test plays the UI thread by taking them in order.
class FakeNotifyTarget : public platform::NotifyTarget {
 public:
  void Post(int code, std::intptr_t arg) override {
    std::lock_guard guard(lock_);
    posted_.emplace_back(code, arg);
    arrived_.notify_all();
  }
  // The oldest notification, waiting up to `ms` for one to arrive.
  std::optional<std::pair<int, std::intptr_t>> Take(int ms = 5000) {
    std::unique_lock guard(lock_);
    if (!arrived_.wait_for(guard, std::chrono::milliseconds(ms),
                           [&] { return !posted_.empty(); })) {
      return std::nullopt;
    }
    auto first = posted_.front();
    posted_.pop_front();
    return first;
  }
  std::size_t Pending() {
    std::lock_guard guard(lock_);
    return posted_.size();
  }

 private:
  std::mutex lock_;
  std::condition_variable arrived_;
  std::deque<std::pair<int, std::intptr_t>> posted_;
};
