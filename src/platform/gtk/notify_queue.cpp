// Notifications posted from any thread, delivered in order on the UI thread's main loop.
#include "platform/gtk/notify_queue.h"

#include <glib.h>

namespace platform::gtk {

NotifyQueue::NotifyQueue() : state_(std::make_shared<State>()) {}

NotifyQueue::~NotifyQueue() {
  std::lock_guard guard(state_->lock);
  state_->open = false;
  state_->queued.clear();
  state_->handler = nullptr;
}

void NotifyQueue::Post(int code, std::intptr_t arg) {
  std::lock_guard guard(state_->lock);
  if (!state_->open) return;
  state_->queued.emplace_back(code, arg);
  if (!state_->scheduled) Schedule(state_);
}

void NotifyQueue::SetHandler(Handler handler) {
  state_->handler = std::move(handler);
}

// Called with the lock held.
void NotifyQueue::Schedule(const std::shared_ptr<State>& state) {
  state->scheduled = true;
  g_idle_add_full(G_PRIORITY_DEFAULT, &NotifyQueue::DeliverOne, new std::shared_ptr<State>(state),
                  [](void* data) { delete static_cast<std::shared_ptr<State>*>(data); });
}

int NotifyQueue::DeliverOne(void* data) {
  std::shared_ptr<State> state = *static_cast<std::shared_ptr<State>*>(data);
  std::pair<int, std::intptr_t> next;
  {
    std::lock_guard guard(state->lock);
    if (state->queued.empty()) {
      state->scheduled = false;
      return G_SOURCE_REMOVE;
    }
    next = state->queued.front();
    state->queued.pop_front();
    // The rest gets its own callback before this handler runs, so a modal loop inside the
    // handler still delivers it.
    state->scheduled = false;
    if (!state->queued.empty()) Schedule(state);
  }
  Handler handler = state->handler;  // the handler may replace itself
  if (handler) handler(next.first, next.second);
  return G_SOURCE_REMOVE;
}

}  // namespace platform::gtk
