/*
 * Tests a queue that carries (code, argument) notifications from any thread to one handler that
 * runs on the main-loop thread. Each test posts first and only then pumps the loop, because
 * delivery happens only when the loop runs. The tests check that each poster's order is kept, that
 * a post made inside the handler goes behind everything already queued, that a handler pumping its
 * own nested loop still receives the notifications queued behind it, and that destroying the queue
 * drops whatever is still pending.
 */
#include "platform/gtk/notify_queue.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>
#include <vector>

#include "main_loop_pump.h"

namespace {

using platform::gtk::NotifyQueue;

TEST(NotifyQueue, PostsFromSeveralThreadsArriveInEachThreadsOrderOnTheLoopThread) {
  constexpr int kThreads = 4, kPosts = 500;
  NotifyQueue queue;
  const std::thread::id loopThread = std::this_thread::get_id();
  std::map<int, std::vector<std::intptr_t>> received;
  bool onOtherThread = false;
  queue.SetHandler([&](int code, std::intptr_t arg) {
    // The flag is sticky, so a single delivery on a poster thread among the 2000 still fails the
    // check at the end.
    onOtherThread |= std::this_thread::get_id() != loopThread;
    received[code].push_back(arg);
  });
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    posters.emplace_back([&queue, t] {
      for (int i = 0; i < kPosts; ++i) queue.Post(t, i);
    });
  }
  // All posters are joined before the pump, so every post is already queued by the time the loop
  // runs.
  for (auto& poster : posters) poster.join();
  ASSERT_TRUE(PumpUntil([&] {
    std::size_t total = 0;
    for (auto& [code, args] : received) total += args.size();
    // 4 threads times 500 posts gives 2000 deliveries in all, counted across every code's list.
    return total == kThreads * kPosts;
  }));
  EXPECT_FALSE(onOtherThread);
  for (int t = 0; t < kThreads; ++t) {
    std::vector<std::intptr_t> expected(kPosts);
    for (int i = 0; i < kPosts; ++i) expected[i] = i;
    // Threads interleave freely, so only each thread's own sequence 0..499 under its code is
    // compared, not a global order.
    EXPECT_EQ(received[t], expected) << "thread " << t;
  }
}

TEST(NotifyQueue, PostNeverRunsTheHandlerInsideTheCaller) {
  NotifyQueue queue;
  std::vector<int> order;
  queue.SetHandler([&](int code, std::intptr_t) {
    order.push_back(code);
    if (code == 1) {
      queue.Post(3, 0);  // posted from inside a handler: after everything already queued
      order.push_back(-1);
    }
  });
  queue.Post(1, 0);
  queue.Post(2, 0);
  // Post only queues, so neither handler call has run before the loop is pumped.
  EXPECT_TRUE(order.empty());
  ASSERT_TRUE(PumpUntil([&] { return order.size() == 4; }));
  // The -1 shows the handler for 1 finishes before 2 starts, and 3 lands behind 2 even though it
  // was posted first.
  EXPECT_EQ(order, (std::vector<int>{1, -1, 2, 3}));
}

TEST(NotifyQueue, AHandlerRunningANestedLoopStillReceivesTheNotificationsBehindIt) {
  NotifyQueue queue;
  std::vector<int> order;
  queue.SetHandler([&](int code, std::intptr_t) {
    order.push_back(code);
    // A modal dialog opened by the first notification keeps the queue moving.
    if (code == 1) {
      // This nested pump must deliver 2 and 3 while the handler for 1 is still on the stack.
      EXPECT_TRUE(PumpUntil([&] { return order.size() == 3; }));
    }
  });
  queue.Post(1, 0);
  queue.Post(2, 0);
  queue.Post(3, 0);
  ASSERT_TRUE(PumpUntil([&] { return order.size() == 3; }));
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(NotifyQueue, NotificationsPendingWhenTheTargetGoesAwayAreDropped) {
  int delivered = 0;
  {
    NotifyQueue queue;
    queue.SetHandler([&](int, std::intptr_t) { ++delivered; });
    queue.Post(1, 0);
    queue.Post(2, 0);
  }
  // The queue is already destroyed here, so this pump must find nothing of it to deliver.
  PumpPending();
  EXPECT_EQ(delivered, 0);
}

}  // namespace
