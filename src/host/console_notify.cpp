// The notify target of the program without windows: a queue the main thread drains.
#include "host/console_notify.h"

#include <chrono>

void cConsoleNotifyTarget::Post(int code, std::intptr_t arg) {
  std::lock_guard guard(lock_);
  queue_.emplace_back(code, arg);
  arrived_.notify_one();
}

std::optional<cConsoleNotifyTarget::Notification> cConsoleNotifyTarget::Wait(int milliseconds) {
  std::unique_lock guard(lock_);
  if (!arrived_.wait_for(guard, std::chrono::milliseconds(milliseconds),
                         [this] { return !queue_.empty(); })) {
    return std::nullopt;
  }
  Notification first = queue_.front();
  queue_.pop_front();
  return first;
}
