// The stop request that a caught signal leaves for the run's loop.
#include "host/stop_signals.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t stopRequested = 0;

extern "C" void OnStopSignal(int) {
  stopRequested = 1;
}

}  // namespace

void CatchStopSignals(std::initializer_list<int> signals) {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : signals) sigaction(signal, &action, nullptr);
}

bool TakeStopRequest() {
  if (!stopRequested) return false;
  stopRequested = 0;
  return true;
}
