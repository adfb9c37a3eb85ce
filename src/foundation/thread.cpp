// cThread: a worker thread that posts its end to a notify target.
#include "foundation/thread.h"

cThread::~cThread() {
  Join();
}

void cThread::Notify() {
  if (target_) target_->Post(code_, static_cast<std::intptr_t>(GetError()));
}

bool cThread::Start(platform::NotifyTarget* target, int code) {
  if (running_) return false;
  Join();  // the previous run has ended; collect its thread
  SetError(0);
  ClearStop();
  target_ = target;
  code_ = code;
  running_ = true;
  thread_ = std::thread(&cThread::ThreadProc, this);
  return true;
}

void cThread::ThreadProc() {
  Run();
  running_ = false;
  Notify();
}

void cThread::Join() {
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}
