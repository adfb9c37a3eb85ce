#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/notify.h"

// The notify target of a program without windows: posts from any thread queue up, and the main
// thread takes them in order, so the manager still only ever runs on the main thread.
class cConsoleNotifyTarget : public platform::NotifyTarget {
 public:
  using Notification = std::pair<int, std::intptr_t>;

  void Post(int code, std::intptr_t arg) override;
  // The oldest notification, or none when nothing arrives within `milliseconds`.
  std::optional<Notification> Wait(int milliseconds);

 private:
  std::mutex lock_;
  std::condition_variable arrived_;
  std::deque<Notification> queue_;
};
