#pragma once
#include <atomic>
#include <cstdint>
#include <thread>

#include "foundation/error_holder.h"
#include "platform/notify.h"

// A worker thread that reports its end by posting (code, final error) to a notify target.
// The owner never waits on the thread to learn that it ended.
class cThread : public cError {
 public:
  virtual ~cThread();
  // Posts the notification code with GetError() to the target, when one is set.
  virtual void Notify();
  virtual void RequestStop() { stop_requested_ = true; }
  virtual void ClearStop() { stop_requested_ = false; }
  virtual void Run() = 0;

  // Starts Run on a new thread; false (and nothing else) when a thread is still running.
  bool Start(platform::NotifyTarget* target, int code);
  bool IsRunning() const { return running_; }
  bool StopRequested() const { return stop_requested_; }
  // Waits for a finished thread's last steps; derived destructors call it after stopping Run.
  void Join();

 private:
  void ThreadProc();

  std::thread thread_;
  std::atomic<bool> stop_requested_{false};
  std::atomic<bool> running_{false};
  platform::NotifyTarget* target_ = nullptr;
  int code_ = 0;
};
