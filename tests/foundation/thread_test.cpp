// cThread: running, stopping and posting the end.
#include "foundation/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "fakes/fake_notify.h"

namespace {

// Runs until told to finish, then ends with a chosen error code.
class GateThread : public cThread {
 public:
  ~GateThread() override {
    release = true;
    Join();
  }
  void Run() override {
    runs++;
    while (!release && !StopRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    SetError(result);
  }
  std::atomic<bool> release{false};
  std::atomic<int> runs{0};
  std::uint32_t result = 0;
};

TEST(Thread, PostsItsCodeAndFinalErrorWhenDone) {
  FakeNotifyTarget target;
  GateThread thread;
  thread.result = 404;
  ASSERT_TRUE(thread.Start(&target, platform::kNotifyTransferDone));
  EXPECT_TRUE(thread.IsRunning());
  EXPECT_FALSE(thread.Start(&target, 9));  // still running: refused, left alone
  EXPECT_EQ(target.Pending(), 0u);
  thread.release = true;
  auto posted = target.Take();
  ASSERT_TRUE(posted);
  EXPECT_EQ(posted->first, platform::kNotifyTransferDone);
  EXPECT_EQ(posted->second, 404);
  EXPECT_FALSE(thread.IsRunning());
  EXPECT_EQ(thread.runs, 1);

  // It can run again once ended; a stop request ends this run, and the error starts at 0.
  thread.release = false;
  thread.result = 0;
  ASSERT_TRUE(thread.Start(&target, 7));
  thread.RequestStop();
  posted = target.Take();
  ASSERT_TRUE(posted);
  EXPECT_EQ(*posted, std::make_pair(7, std::intptr_t{0}));
  EXPECT_EQ(thread.runs, 2);
}

TEST(Thread, WithoutATargetNothingIsPosted) {
  GateThread thread;
  thread.release = true;
  ASSERT_TRUE(thread.Start(nullptr, 1));
  thread.Join();
  EXPECT_FALSE(thread.IsRunning());
}

}  // namespace
