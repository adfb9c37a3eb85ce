/*
 * Tests GlibTimer on GLib's default main context, driven by PumpUntil. A timer ticks only while it
 * is enabled and has a nonzero interval. Its handler may disable or even destroy its own timer
 * while ticking. A new interval restarts a running timer. Each check that a timer stayed silent
 * runs a second marker timer, so the silence is measured against ticks that did happen rather than
 * against a fixed sleep.
 */
#include "platform/gtk/glib_timer.h"

#include <gtest/gtest.h>

#include <memory>

#include "main_loop_pump.h"

namespace {

using platform::gtk::GlibTimer;

TEST(GlibTimer, FiresWhileEnabledAndNeverWhenOffOrWithoutInterval) {
  GlibTimer timer;
  int ticks = 0;
  timer.SetHandler([&] { ++ticks; });
  timer.SetInterval(5);
  // A timer that already has a handler and an interval still starts disabled.
  EXPECT_FALSE(timer.Enabled());
  timer.SetEnabled(true);
  ASSERT_TRUE(PumpUntil([&] { return ticks >= 3; }));

  // A marker timer proves time went by while the switched-off timer stayed silent.
  GlibTimer marker;
  int markerTicks = 0;
  marker.SetHandler([&] { ++markerTicks; });
  marker.SetInterval(5);
  marker.SetEnabled(true);
  // The unary + turns each captureless lambda into a function pointer, so the braced list has one
  // element type. The second case leaves the timer enabled but with interval 0, which must also
  // stay silent.
  for (auto change : {+[](GlibTimer& t) { t.SetEnabled(false); },
                      +[](GlibTimer& t) { t.SetEnabled(true), t.SetInterval(0); }}) {
    change(timer);
    int before = ticks;
    markerTicks = 0;
    // Five marker ticks of 5 ms take at least 25 ms, enough for several ticks of the 5 ms timer
    // had it still been running.
    ASSERT_TRUE(PumpUntil([&] { return markerTicks >= 5; }));
    EXPECT_EQ(ticks, before);
  }
}

TEST(GlibTimer, AHandlerMayDisableItsOwnTimer) {
  GlibTimer timer, marker;
  int ticks = 0, markerTicks = 0;
  timer.SetHandler([&] {
    ++ticks;
    timer.SetEnabled(false);
  });
  timer.SetInterval(2);
  timer.SetEnabled(true);
  marker.SetHandler([&] { ++markerTicks; });
  marker.SetInterval(5);
  marker.SetEnabled(true);
  ASSERT_TRUE(PumpUntil([&] { return markerTicks >= 4; }));
  // Four 5 ms marker ticks leave the 2 ms timer room for about ten more ticks, so a count of
  // exactly one shows the self-disable held.
  EXPECT_EQ(ticks, 1);
  EXPECT_FALSE(timer.Enabled());
}

TEST(GlibTimer, AHandlerMayDestroyItsOwnTimer) {
  auto timer = std::make_unique<GlibTimer>();
  GlibTimer marker;
  int ticks = 0, markerTicks = 0;
  timer->SetHandler([&] {
    ++ticks;
    timer.reset();
  });
  timer->SetInterval(2);
  timer->SetEnabled(true);
  marker.SetHandler([&] { ++markerTicks; });
  marker.SetInterval(5);
  marker.SetEnabled(true);
  ASSERT_TRUE(PumpUntil([&] { return markerTicks >= 4; }));
  // The timer destroyed inside its first tick must not tick again.
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(timer, nullptr);
}

TEST(GlibTimer, ANewIntervalRestartsARunningTimer) {
  // Timeline: the timer is due at 200 ms; at 150 ms it gets the same interval again, so it is
  // next due at 350 ms at the earliest, after the checkpoint at 300 ms.
  GlibTimer checkpoint, timer, retime;
  int ticks = 0, ticksAtCheckpoint = -1;
  checkpoint.SetHandler([&] {
    ticksAtCheckpoint = ticks;
    checkpoint.SetEnabled(false);
  });
  checkpoint.SetInterval(300);
  timer.SetHandler([&] { ++ticks; });
  timer.SetInterval(200);
  retime.SetHandler([&] {
    timer.SetInterval(200);
    retime.SetEnabled(false);
  });
  retime.SetInterval(150);
  checkpoint.SetEnabled(true);
  timer.SetEnabled(true);
  retime.SetEnabled(true);
  ASSERT_TRUE(PumpUntil([&] { return ticks >= 1 && ticksAtCheckpoint >= 0; }));
  // Zero means the timer had not fired by 300 ms. So the retime at 150 ms moved its next tick past
  // the original 200 ms deadline.
  EXPECT_EQ(ticksAtCheckpoint, 0);
  EXPECT_TRUE(timer.Enabled());
}

}  // namespace
