#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/notify.h"

namespace platform::gtk {

// A window's notification target: Post from any thread queues the notification, and the GLib
// main loop of the UI thread hands the queue to the handler one at a time, in order. Each
// delivery is its own idle callback, so a handler that runs a modal loop does not hold up the
// notifications behind it.
class NotifyQueue : public NotifyTarget {
 public:
  using Handler = std::function<void(int code, std::intptr_t arg)>;
  NotifyQueue();
  // Drops whatever is still queued.
  ~NotifyQueue() override;
  NotifyQueue(const NotifyQueue&) = delete;
  NotifyQueue& operator=(const NotifyQueue&) = delete;

  void Post(int code, std::intptr_t arg) override;
  // UI thread only. Notifications that come due while there is no handler are dropped.
  void SetHandler(Handler handler);

 private:
  struct State {
    std::mutex lock;
    std::deque<std::pair<int, std::intptr_t>> queued;
    bool scheduled = false;
    bool open = true;
    Handler handler;  // touched on the UI thread only
  };
  static void Schedule(const std::shared_ptr<State>& state);
  static int DeliverOne(void* data);

  std::shared_ptr<State> state_;
};

}  // namespace platform::gtk
