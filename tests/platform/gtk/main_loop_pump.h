#pragma once
#include <glib.h>

#include <chrono>
#include <thread>

// Runs the UI thread's main loop until `condition` holds; false after `limit`, so a lost event
// fails the test instead of hanging it.
template <typename Condition>
bool PumpUntil(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    if (!g_main_context_iteration(nullptr, FALSE)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  return true;
}

// Lets everything already queued on the main loop (draws, configure events) run.
inline void PumpPending() {
  for (int i = 0; i < 1000 && g_main_context_iteration(nullptr, FALSE); ++i) {
  }
}
